// Pictures of windows as they are on the screen (Xvfb under the tests).
#pragma once

#include "png_file.h"

#include <string>
#include <windows.h>

namespace uidriver {

// The screen's pixels under the window's rectangle.
RgbImage CaptureWindow(HWND window);

// The window's picture once it stops changing (it has been painted), or the
// last one taken after settleMs while it keeps changing.
RgbImage CaptureSettled(HWND window, unsigned settleMs = 10000);

// Saves CaptureSettled's picture as <screenshot directory>\<name>.png and returns that path, or ""
// when it could not be written.
std::string SaveScreenshot(HWND window, const std::string& name);

}  // namespace uidriver
