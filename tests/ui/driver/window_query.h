// Reading and pressing windows of another process, the way a person sees
// and uses them. Texts are the windows' own ANSI (code page 950) bytes.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace uidriver {

std::string WindowText(HWND window);  // WM_GETTEXT, so edit controls answer too
std::string ClassName(HWND window);

// Visible top-level windows of a process.
std::vector<HWND> TopLevelWindows(DWORD processId);

// A descendant with the control id. Pages are child dialogs sharing ids
// (every page has a title 1002), so a visible one is preferred.
HWND FindControl(HWND root, int id);

// Whether a visible icon control of the window shows an icon.
bool ShowsIcon(HWND window);

// The texts of the window's visible controls, in z-order.
std::vector<std::string> ControlTexts(HWND window);

// A person can only press what is shown and enabled: false otherwise.
// Returns when the click has been handled, or has opened a modal box, or
// has closed or hidden the window.
bool ClickButton(HWND button);

// Posts a key press to the control of the window that has the keyboard
// focus (to the window itself when no control of it has).
void PressKey(HWND window, UINT virtualKey);

// A mouse click at a point of the window's client area.
void ClickAt(HWND window, POINT clientPoint);

}  // namespace uidriver
