// The running kelvarin.exe as a person meets it: its wizard window, the
// page shown, the buttons, the list, the boxes it opens.
#pragma once

#include "app_process.h"
#include "message_box.h"
#include "paths.h"
#include "remote_list_view.h"
#include "system_menu.h"
#include "wait.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace uidriver {

enum class Page { None, Welcome, SelectVersion, Progress, Finish };

struct ButtonState {
    std::string caption;
    bool enabled = false;
    bool shown = false;

    bool operator==(const ButtonState& other) const
    {
        return caption == other.caption && enabled == other.enabled && shown == other.shown;
    }
};

// What the frame shows: the page and its three buttons.
struct WizardState {
    Page page = Page::None;
    ButtonState back, next, cancel;

    bool operator==(const WizardState& other) const
    {
        return page == other.page && back == other.back && next == other.next &&
               cancel == other.cancel;
    }
};

void PrintTo(Page page, std::ostream* out);
void PrintTo(const ButtonState& state, std::ostream* out);
void PrintTo(const WizardState& state, std::ostream* out);

class Wizard {
public:
    // The program to drive: the everyday kelvarin.exe, or another build of it.
    explicit Wizard(std::string exePath = KelvarinExePath()) : m_exePath(std::move(exePath)) {}

    // Starts kelvarin.exe (in a directory of its own, not the installation)
    // and waits for its wizard window. False when it did not come.
    bool Launch(unsigned timeoutMs = kDefaultTimeoutMs);
    // The two halves of Launch, for a start that shows a box before the
    // wizard: starts the program, and waits for its wizard window.
    bool Start();
    bool WaitForWindow(unsigned timeoutMs = kDefaultTimeoutMs);

    // Drives a kelvarin.exe that is already running (an elevated copy that
    // another one started) once its wizard window is shown.
    bool Attach(DWORD processId, unsigned timeoutMs = kDefaultTimeoutMs);

    AppProcess& Process() { return m_process; }
    DWORD ProcessId() const { return m_process.Id(); }
    HWND Window() const { return m_window; }
    std::string Caption() const;

    // Controls anywhere in the wizard, pages included, by id.
    HWND Control(int id) const;
    std::string Text(int id) const;
    bool IsEnabled(int id) const;
    bool IsShown(int id) const;
    bool IsChecked(int id) const;
    ButtonState Button(int id) const;
    bool Click(int id) const;  // false when the control is hidden or disabled

    Page CurrentPage() const;
    WizardState State() const;
    bool WaitForPage(Page page, unsigned timeoutMs = kDefaultTimeoutMs) const;

    // The frame takes clicks again (no modal box of it is open).
    bool IsAccepting() const { return IsWindowEnabled(m_window) != 0; }

    void PressEscape() const;
    void CloseFromCaption() const;  // the caption's close box: SC_CLOSE
    std::vector<MenuItem> SystemMenu() const;
    void ChooseSystemMenuItem(UINT id) const;

    std::unique_ptr<RemoteListView> OfferList() const;

    MessageBoxWindow WaitForMessageBox(const std::string& caption,
                                       unsigned timeoutMs = kDefaultTimeoutMs) const;
    std::vector<MessageBoxWindow> MessageBoxes() const;

    // A dialog (not a message box) the wizard owns, found by caption.
    HWND WaitForOwnedDialog(const std::string& caption, unsigned timeoutMs = kDefaultTimeoutMs) const;

    bool WaitForExit(unsigned timeoutMs = kDefaultTimeoutMs) const
    {
        return m_process.WaitForExit(timeoutMs);
    }

    std::string Screenshot(const std::string& name) const;

private:
    std::string m_exePath;
    AppProcess m_process;
    HWND m_window = nullptr;
};

}  // namespace uidriver
