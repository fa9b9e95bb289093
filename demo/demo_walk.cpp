// Walks the real kelvarin.exe through an upgrade of the demo installation the
// way a person would, saves a picture of each step and prints what it saw.
// Every wait is bounded, so the walk always ends; where the wizard stops
// short, the walk says so and cancels it.
//
// Usage: demo_walk.exe SCREENSHOT_DIR INSTALL_DIR
#include "app_process.h"
#include "paths.h"
#include "screenshot.h"
#include "text.h"
#include "window_query.h"
#include "wizard.h"

#include "resources/resource.h"

#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

// Must equal the class that sample_dorvane.cpp registers, because ProductWindows finds the
// product's windows only by this name.
const char kProductWindowClass[] = "BresmontSample";
// Three minutes for the download and unpacking together, far longer than the 10 s allowed for each
// page to appear.
constexpr unsigned kDownloadTimeoutMs = 180000;

std::string g_screenshots;
// Prefixes each picture's file name with its number, as in 1-welcome.png, so the files sort in the
// order they were taken.
int g_pictures = 0;

void Say(const char* label, const std::string& big5)
{
    std::string text = Utf8(big5);
    // Fifteen spaces are two leading spaces, the 12-character label and one more space, so
    // continuation lines line up under the first line's text.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        text.insert(at + 1, 15, ' ');
    std::printf("  %-12s %s\n", label, text.c_str());
    // Flushed at once so the output appears while the walk is still waiting on the wizard.
    std::fflush(stdout);
}

void Heading(const char* what)
{
    std::printf("== %s\n", what);
    std::fflush(stdout);
}

// Saves the window once its picture holds still (or after settleMs while it
// keeps changing, as during a download).
void Snap(HWND window, const std::string& name, unsigned settleMs = 10000)
{
    const RgbImage current = CaptureSettled(window, settleMs);
    char file[64];
    std::snprintf(file, sizeof file, "%d-%s.png", ++g_pictures, name.c_str());
    // The file name is printed only when the PNG was actually written.
    if (WritePng(JoinPath(g_screenshots, file), current))
        Say("screenshot", file);
}

std::string ButtonText(const ButtonState& button)
{
    // Gives, for example, "Next" disabled, or "Back" hidden.
    return "\"" + button.caption + "\" " + (!button.shown ? "hidden" : button.enabled ? "enabled" : "disabled");
}

void SayButtons(const Wizard& wizard)
{
    const WizardState state = wizard.State();
    Say("buttons", ButtonText(state.back) + ", " + ButtonText(state.next) + ", " + ButtonText(state.cancel));
}

void SayBoxAndAnswer(const MessageBoxWindow& box, int answer, const char* answerName)
{
    Say("message box", box.Caption() + ": " + box.Text());
    Snap(box.Handle(), "message-box");
    Say("answer", answerName);
    box.Press(answer);
}

struct ProductWindow {
    HWND window;
    DWORD processId;
};

std::vector<ProductWindow> ProductWindows()
{
    std::vector<ProductWindow> found;
    // The capture-less lambda converts to the callback pointer; the vector travels through LPARAM,
    // and returning TRUE keeps the enumeration going over every top-level window.
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            if (IsWindowVisible(window) && ClassName(window) == kProductWindowClass) {
                DWORD id = 0;
                GetWindowThreadProcessId(window, &id);
                reinterpret_cast<std::vector<ProductWindow>*>(context)->push_back({window, id});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string ProductText(HWND window)
{
    // Reads the first Static child, which is the label sample_dorvane.exe creates with its started
    // line.
    return WindowText(FindWindowExA(window, nullptr, "Static", nullptr));
}

int ProgressPosition(const Wizard& wizard)
{
    DWORD_PTR position = 0;
    // With SMTO_ABORTIFHUNG and a 10 s limit, a hung wizard cannot block the walk; on failure
    // position stays 0.
    SendMessageTimeoutA(wizard.Control(IDC_PROGRESS), PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 10000, &position);
    return static_cast<int>(position);
}

class Walk {
public:
    Walk(const std::string& kelvarinExe, const std::string& installDir)
        : m_installDir(installDir), m_wizard(kelvarinExe)
    {
    }

    // True when the upgrade went through to the started product.
    bool Run()
    {
        // Each step runs only if the previous one succeeded; a failing step has already called
        // Stop, so Run only has to report false.
        if (!StartProduct() || !Welcome() || !SelectVersion() || !Progress() || !Finish())
            return false;
        return ProductStarted();
    }

private:
    // Says why, and closes the wizard the way a person would.
    void Stop(const char* why)
    {
        Heading("the walk stops here");
        Say("reason", why);
        // There is nothing to close when the wizard never opened or has already exited.
        if (!m_wizard.Window() || !m_wizard.Process().IsRunning())
            return;
        Snap(m_wizard.Window(), "stopped", 2000);
        // A message box left open would keep the wizard from taking the Cancel click, so each one
        // is answered first.
        for (const MessageBoxWindow& box : m_wizard.MessageBoxes())
            SayBoxAndAnswer(box, IDOK, "OK");
        if (m_wizard.Click(IDCANCEL)) {
            // Cancel is expected to raise a confirmation box with this caption, which is answered
            // Yes.
            MessageBoxWindow question = m_wizard.WaitForMessageBox("升級精靈", 10000);
            if (question.IsOpen())
                SayBoxAndAnswer(question, IDYES, "Yes");
        }
        // After 10 s without an exit, the process is killed so that the walk always ends.
        if (!m_wizard.WaitForExit(10000))
            m_wizard.Process().Kill();
    }

    // A Bresmont program already runs, as it often does when a person
    // starts the upgrade.
    bool StartProduct()
    {
        Heading("a Bresmont program is running");
        // The installation directory is the working directory, so the product reads that
        // installation's version.txt.
        if (!m_product.Start(JoinPath(m_installDir, "dorvane.exe"), "", m_installDir))
            return Fail("dorvane.exe of the installation did not start");
        if (!WaitUntil([&] { return !ProductWindows().empty(); }))
            return Fail("dorvane.exe showed no window");
        Say("dorvane.exe", ProductText(ProductWindows().front().window));
        return true;
    }

    bool Welcome()
    {
        Heading("welcome page");
        if (!m_wizard.Launch())
            return Fail("kelvarin.exe showed no wizard window");
        if (!m_wizard.WaitForPage(Page::Welcome, 10000))
            return Fail("the welcome page is not shown");
        Say("caption", m_wizard.Caption());
        Say("title", m_wizard.Text(IDC_TITLE));
        for (int id : {IDC_TEXT1, IDC_TEXT2, IDC_TEXT3, IDC_TEXT4})
            Say("text", m_wizard.Text(id));
        SayButtons(m_wizard);
        Snap(m_wizard.Window(), "welcome");

        Say("press", m_wizard.Text(IDOK));
        // Next leads either to the version page or to a message box, which is taken as the
        // wizard's question about the running product.
        m_wizard.Click(IDOK);
        WaitUntil([&] {
            return m_wizard.CurrentPage() == Page::SelectVersion || !m_wizard.MessageBoxes().empty();
        });
        std::vector<MessageBoxWindow> boxes = m_wizard.MessageBoxes();
        if (!boxes.empty()) {
            SayBoxAndAnswer(boxes.front(), IDYES, "Yes");
            // After the Yes answer, the walk checks whether the wizard really closed the product
            // it started earlier.
            const bool closed = m_product.WaitForExit(10000);
            Say("dorvane.exe", closed ? "closed by the wizard" : "still running");
        }
        return true;
    }

    bool SelectVersion()
    {
        Heading("version page");
        if (!m_wizard.WaitForPage(Page::SelectVersion, 10000))
            return Fail("the version page is not shown");
        Say("title", m_wizard.Text(IDC_TITLE));
        Say("installed", m_wizard.Text(IDC_CURRENT_VERSION));
        // The list view lives in the wizard's process, so it is read through a RemoteListView; a
        // null or invalid one means its rows cannot be read.
        std::unique_ptr<RemoteListView> list = m_wizard.OfferList();
        if (!list || !list->IsValid())
            return Fail("the offer list cannot be read");
        std::string titles;
        for (int column = 0; column < list->ColumnCount(); ++column)
            titles += (column ? " | " : "") + list->ColumnTitle(column);
        Say("columns", titles);
        for (const std::vector<std::string>& row : list->Rows()) {
            std::string cells;
            for (size_t column = 0; column < row.size(); ++column)
                cells += (column ? " | " : "") + row[column];
            Say("offer", cells);
        }
        SayButtons(m_wizard);
        Snap(m_wizard.Window(), "select-version");
        // The page is described and photographed even when it is empty, so the picture shows what
        // the user would have seen.
        if (list->RowCount() == 0)
            return Fail("no offer is listed");

        Say("choose", "the first (newest) offer");
        list->ClickRow(0);
        // Next should become enabled only once an offer is selected.
        if (!WaitUntil([&] { return m_wizard.IsEnabled(IDOK); }, 10000))
            return Fail("choosing an offer did not enable Next");
        SayButtons(m_wizard);
        Snap(m_wizard.Window(), "offer-chosen");
        Say("press", m_wizard.Text(IDOK));
        m_wizard.Click(IDOK);
        return true;
    }

    bool Progress()
    {
        Heading("progress page");
        if (!m_wizard.WaitForPage(Page::Progress, 10000))
            return Fail("the progress page is not shown");
        SayButtons(m_wizard);
        // The download counts as begun on the first of three signs: rate text appears, Next
        // becomes enabled because it already ended, or a message box reports a failure.
        if (!WaitUntil([&] {
                return !m_wizard.Text(IDC_RATE).empty() || m_wizard.IsEnabled(IDOK) ||
                       !m_wizard.MessageBoxes().empty();
            })) {
            Say("status", m_wizard.Text(IDC_STATUS));
            return Fail("the download did not begin");
        }
        // A picture from the middle of the download (a package of unknown
        // size leaves the bar at 0, so the wait is short).
        WaitUntil([&] {
            // Waits for the bar to reach 40 percent, or for an early end, so the picture catches
            // the download partway through.
            return ProgressPosition(m_wizard) >= 40 || m_wizard.IsEnabled(IDOK) || !m_wizard.MessageBoxes().empty();
        }, 15000);
        // The mid-download picture is taken only while the download is still running.
        if (!m_wizard.IsEnabled(IDOK) && m_wizard.MessageBoxes().empty()) {
            Say("status", m_wizard.Text(IDC_STATUS));
            Say("rate", m_wizard.Text(IDC_RATE));
            Say("bar", std::to_string(ProgressPosition(m_wizard)) + "%");
            Snap(m_wizard.Window(), "downloading", 1000);
        }
        WaitUntil([&] { return m_wizard.IsEnabled(IDOK) || !m_wizard.MessageBoxes().empty(); },
                  kDownloadTimeoutMs);
        // Failure boxes are answered before the page state is printed, so the printed state is
        // what remains after them.
        for (const MessageBoxWindow& box : m_wizard.MessageBoxes())
            SayBoxAndAnswer(box, IDOK, "OK");
        Say("title", m_wizard.Text(IDC_TITLE));
        Say("status", m_wizard.Text(IDC_STATUS));
        Say("rate", m_wizard.Text(IDC_RATE));
        Say("bar", std::to_string(ProgressPosition(m_wizard)) + "%");
        SayButtons(m_wizard);
        // A disabled Next after the long wait means the download or unpacking never finished.
        if (!m_wizard.IsEnabled(IDOK))
            return Fail("the download or the unpacking did not end");
        Snap(m_wizard.Window(), "upgraded");
        Say("press", m_wizard.Text(IDOK));
        m_wizard.Click(IDOK);
        return true;
    }

    bool Finish()
    {
        Heading("finish page");
        if (!m_wizard.WaitForPage(Page::Finish, 10000))
            return Fail("the finish page is not shown");
        Say("title", m_wizard.Text(IDC_TITLE));
        Say("check box", std::string(m_wizard.IsChecked(IDC_LAUNCH_PRODUCT) ? "[x] " : "[ ] ") +
                             m_wizard.Text(IDC_LAUNCH_LABEL));
        SayButtons(m_wizard);
        Snap(m_wizard.Window(), "finish");
        Say("press", m_wizard.Text(IDOK));
        m_wizard.Click(IDOK);
        // Pressing Next on the finish page should close the wizard within 10 s.
        if (!m_wizard.WaitForExit(10000))
            return Fail("the wizard did not close");
        Say("wizard", "closed");
        return true;
    }

    bool ProductStarted()
    {
        Heading("the upgraded Bresmont");
        ProductWindow started = {};
        // Only a window from a process other than the product started by StartProduct counts, so
        // the old window cannot pass for the upgraded one.
        WaitUntil([&] {
            for (const ProductWindow& product : ProductWindows())
                if (product.processId != m_product.Id())
                    started = product;
            return started.window != nullptr;
        });
        if (!started.window) {
            Say("dorvane.exe", "was not started");
            return false;
        }
        Say("dorvane.exe", ProductText(started.window));
        Snap(started.window, "bresmont-started");
        // The window is closed afterwards so the walk leaves no product window behind.
        PostMessageA(started.window, WM_CLOSE, 0, 0);
        return true;
    }

    bool Fail(const char* why)
    {
        Stop(why);
        return false;
    }

    std::string m_installDir;
    AppProcess m_product;
    Wizard m_wizard;
};

}  // namespace

int main(int argc, char** argv)
{
    // The program path plus three arguments: the wizard executable, the screenshot directory and
    // the installation directory.
    if (argc != 4) {
        std::fprintf(stderr, "usage: demo_walk KELVARIN_EXE SCREENSHOT_DIR INSTALL_DIR\n");
        return 2;
    }
    g_screenshots = argv[2];
    MakeDirectories(g_screenshots);
    Walk walk(argv[1], argv[3]);
    const bool upgraded = walk.Run();
    std::printf("== %s\n", upgraded ? "the upgrade went through" : "the upgrade did not go through");
    // Exit code 0 means the upgrade went through, 1 means it did not, and 2 means the arguments
    // were wrong.
    return upgraded ? 0 : 1;
}
