#include "message_box.h"

#include "window_query.h"

namespace uidriver {

namespace {

// Every message box keeps its text in a static control with this id, and
// has an icon control with one of these (Wine's, Windows') even when empty.
constexpr int kTextId = 0xFFFF;
constexpr int kIconIds[] = {0x0440, 0x0014};

}  // namespace

bool IsMessageBox(HWND window)
{
    if (ClassName(window) != "#32770" || !GetDlgItem(window, kTextId))
        return false;
    for (int id : kIconIds)
        if (HWND icon = GetDlgItem(window, id))
            if ((GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                return true;
    return false;
}

bool MessageBoxWindow::IsOpen() const
{
    return m_box && IsWindow(m_box) && IsWindowVisible(m_box);
}

HWND MessageBoxWindow::Owner() const
{
    return GetWindow(m_box, GW_OWNER);
}

std::string MessageBoxWindow::Caption() const
{
    return WindowText(m_box);
}

std::string MessageBoxWindow::Text() const
{
    return WindowText(GetDlgItem(m_box, kTextId));
}

bool MessageBoxWindow::HasIcon() const
{
    return ShowsIcon(m_box);
}

bool MessageBoxWindow::HasButton(int id) const
{
    HWND button = GetDlgItem(m_box, id);
    return button && IsWindowVisible(button);
}

bool MessageBoxWindow::Press(int id) const
{
    // Every button of a message box closes it; its owner takes clicks again
    // a moment before the box is gone, so wait for the box itself.
    return ClickButton(GetDlgItem(m_box, id)) && WaitUntil([&] { return !IsOpen(); });
}

std::vector<MessageBoxWindow> OpenMessageBoxes(DWORD processId)
{
    std::vector<MessageBoxWindow> boxes;
    for (HWND window : TopLevelWindows(processId))
        if (IsMessageBox(window))
            boxes.emplace_back(window);
    return boxes;
}

MessageBoxWindow WaitForMessageBox(DWORD processId, const std::string& caption, unsigned timeoutMs)
{
    MessageBoxWindow found;
    WaitUntil(
        [&] {
            for (const MessageBoxWindow& box : OpenMessageBoxes(processId))
                if (box.Caption() == caption) {
                    found = box;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

}  // namespace uidriver
