// Message boxes of another process: found by caption among its top-level
// windows, read, and answered with their buttons.
#pragma once

#include "wait.h"

#include <string>
#include <vector>
#include <windows.h>

namespace uidriver {

class MessageBoxWindow {
public:
    explicit MessageBoxWindow(HWND box = nullptr) : m_box(box) {}

    bool IsOpen() const;
    HWND Handle() const { return m_box; }
    HWND Owner() const;
    std::string Caption() const;
    std::string Text() const;
    bool HasIcon() const;
    bool HasButton(int id) const;  // IDYES, IDNO, IDOK, ...
    bool Press(int id) const;  // true once the box has closed

private:
    HWND m_box;
};

bool IsMessageBox(HWND window);

// The open message boxes of a process (any caption).
std::vector<MessageBoxWindow> OpenMessageBoxes(DWORD processId);

// Waits for a message box of the process with that caption; the result is
// not open when none came in time.
MessageBoxWindow WaitForMessageBox(DWORD processId, const std::string& caption,
                                   unsigned timeoutMs = kDefaultTimeoutMs);

}  // namespace uidriver
