// The tests' desktop is a bare X server (Xvfb) without a window manager.
#pragma once

namespace uidriver {

// Makes Wine manage and draw the windows of programs started afterwards
// itself: otherwise no caption or frame is drawn, and each closing window
// waits in vain for a window manager to answer (about two seconds).
void PrepareDesktopWithoutWindowManager();

}  // namespace uidriver
