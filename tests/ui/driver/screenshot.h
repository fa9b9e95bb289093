// Pictures of windows as they are on the screen (Xvfb under the tests).
#pragma once

#include "png_file.h"

#include <string>
#include <windows.h>

namespace uidriver {

// The screen's pixels under the window's rectangle.
RgbImage CaptureWindow(HWND window);

// Waits until the window's picture stops changing (it has been painted),
// saves it as <screenshot directory>\<name>.png and returns that path, or ""
// when it could not be written.
std::string SaveScreenshot(HWND window, const std::string& name);

}  // namespace uidriver
