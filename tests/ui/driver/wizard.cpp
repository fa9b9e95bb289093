/*
 * Drives the wizard window of one process. Start or Attach sets up m_process, and WaitForWindow or
 * Attach finds m_window, which every later query uses, so it must be found first. Controls are
 * read by id, and the shown page is told by which page-only control is visible. The PrintTo
 * overloads make failing state comparisons readable.
 */
#include "wizard.h"

#include "desktop.h"
#include "paths.h"
#include "screenshot.h"
#include "text.h"
#include "window_query.h"

#include "resources/resource.h"

namespace uidriver {

namespace {

// Compared byte for byte with WindowText's ANSI bytes, so this literal's encoding must match the
// window's code page.
const char kWizardCaption[] = "升級精靈";

// A control that only one page has tells which page is shown.
struct PageMark {
    Page page;
    int controlId;
};
// Checked in order, and the first visible control decides the page.
const PageMark kPageMarks[] = {
    {Page::Welcome, IDC_TEXT1},
    {Page::SelectVersion, IDC_OFFER_LIST},
    {Page::Progress, IDC_PROGRESS},
    {Page::Finish, IDC_LAUNCH_PRODUCT},
};

const char* PageName(Page page)
{
    switch (page) {
    case Page::Welcome: return "Welcome";
    case Page::SelectVersion: return "SelectVersion";
    case Page::Progress: return "Progress";
    case Page::Finish: return "Finish";
    case Page::None: break;
    }
    return "None";
}

HWND FindWizardWindow(DWORD processId)
{
    // Only an unowned window counts as the frame, so owned boxes with the same caption are
    // skipped.
    for (HWND window : TopLevelWindows(processId))
        if (!GetWindow(window, GW_OWNER) && WindowText(window) == kWizardCaption)
            return window;
    return nullptr;
}

}  // namespace

void PrintTo(Page page, std::ostream* out)
{
    *out << PageName(page);
}

void PrintTo(const ButtonState& state, std::ostream* out)
{
    *out << "{\"" << Utf8(state.caption) << "\", " << (state.enabled ? "enabled" : "disabled")
         << ", " << (state.shown ? "shown" : "hidden") << "}";
}

void PrintTo(const WizardState& state, std::ostream* out)
{
    *out << "page ";
    PrintTo(state.page, out);
    *out << ", back ";
    PrintTo(state.back, out);
    *out << ", next ";
    PrintTo(state.next, out);
    *out << ", cancel ";
    PrintTo(state.cancel, out);
}

bool Wizard::Launch(unsigned timeoutMs)
{
    // A failed Start skips the wait, so Launch returns false at once.
    return Start() && WaitForWindow(timeoutMs);
}

bool Wizard::Start()
{
    MakeDirectories(WorkDirectory());
    PrepareDesktopWithoutWindowManager();
    return m_process.Start(m_exePath, "", WorkDirectory());
}

bool Wizard::WaitForWindow(unsigned timeoutMs)
{
    WaitUntil(
        [&] {
            m_window = FindWizardWindow(m_process.Id());
            // Ends early once the process has exited, so a program that quits before showing its
            // window does not cost the full timeout.
            return m_window != nullptr || !m_process.IsRunning();
        },
        timeoutMs);
    // As on a desktop, the program just started is the active one.
    if (m_window)
        SetForegroundWindow(m_window);
    return m_window != nullptr;
}

bool Wizard::Attach(DWORD processId, unsigned timeoutMs)
{
    if (!m_process.Attach(processId))
        return false;
    WaitUntil(
        [&] {
            m_window = FindWizardWindow(processId);
            return m_window != nullptr || !m_process.IsRunning();
        },
        timeoutMs);
    return m_window != nullptr;
}

std::string Wizard::Caption() const
{
    return WindowText(m_window);
}

HWND Wizard::Control(int id) const
{
    return FindControl(m_window, id);
}

std::string Wizard::Text(int id) const
{
    return WindowText(Control(id));
}

bool Wizard::IsEnabled(int id) const
{
    HWND control = Control(id);
    return control && IsWindowEnabled(control);
}

bool Wizard::IsShown(int id) const
{
    HWND control = Control(id);
    return control && IsWindowVisible(control);
}

bool Wizard::IsChecked(int id) const
{
    DWORD_PTR state = 0;
    HWND control = Control(id);
    // A missing or hung control reads as unchecked; only BST_CHECKED counts, so an indeterminate
    // box gives false.
    return control &&
           SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 10000, &state) &&
           state == BST_CHECKED;
}

ButtonState Wizard::Button(int id) const
{
    return ButtonState{Text(id), IsEnabled(id), IsShown(id)};
}

bool Wizard::Click(int id) const
{
    return ClickButton(Control(id));
}

Page Wizard::CurrentPage() const
{
    for (const PageMark& mark : kPageMarks)
        if (IsShown(mark.controlId))
            return mark.page;
    return Page::None;
}

WizardState Wizard::State() const
{
    // Next is IDOK, back is IDC_BACK and cancel is IDCANCEL, and each is read with its own
    // messages.
    return WizardState{CurrentPage(), Button(IDC_BACK), Button(IDOK), Button(IDCANCEL)};
}

bool Wizard::WaitForPage(Page page, unsigned timeoutMs) const
{
    // Reads the page marks again on each poll; true as soon as the page matches, false after the
    // timeout.
    return WaitUntil([&] { return CurrentPage() == page; }, timeoutMs);
}

void Wizard::PressEscape() const
{
    PressKey(m_window, VK_ESCAPE);
}

void Wizard::CloseFromCaption() const
{
    // Posted the way the caption's close box sends it, so this returns before the wizard has
    // handled it.
    PostMessageA(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

std::vector<MenuItem> Wizard::SystemMenu() const
{
    return SystemMenuItems(m_window);
}

void Wizard::ChooseSystemMenuItem(UINT id) const
{
    PostMessageA(m_window, WM_SYSCOMMAND, id, 0);
}

std::unique_ptr<RemoteListView> Wizard::OfferList() const
{
    return std::make_unique<RemoteListView>(Control(IDC_OFFER_LIST));
}

MessageBoxWindow Wizard::WaitForMessageBox(const std::string& caption, unsigned timeoutMs) const
{
    return uidriver::WaitForMessageBox(ProcessId(), caption, timeoutMs);
}

std::vector<MessageBoxWindow> Wizard::MessageBoxes() const
{
    return OpenMessageBoxes(ProcessId());
}

HWND Wizard::WaitForOwnedDialog(const std::string& caption, unsigned timeoutMs) const
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(ProcessId()))
                if (GetWindow(window, GW_OWNER) == m_window && WindowText(window) == caption &&
                    !IsMessageBox(window)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

std::string Wizard::Screenshot(const std::string& name) const
{
    return SaveScreenshot(m_window, name);
}

}  // namespace uidriver
