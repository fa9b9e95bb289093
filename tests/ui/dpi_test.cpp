// The wizard at 100 % and 200 % (96 and 192 DPI, Wine's LogPixels): every
// page photographed for docs/screenshots/dpi-96 and dpi-192, and the pages
// staying proportionate: the pictures and the bold headings grow with the
// dialog units instead of keeping their pixel size.
#include "paths.h"
#include "resources/resource.h"
#include "screenshot.h"
#include "text.h"
#include "ui_steps.h"
#include "window_query.h"
#include "zip_builder.h"

#include <gtest/gtest.h>
#include <string>

using namespace uidriver;

namespace {

// Sets the DPI that Wine gives programs started from now on, and puts back
// the default (96) when it goes.
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi) { Write(dpi); }
    ~ScreenDpiSetting() { Write(96); }
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;

private:
    static void Write(DWORD dpi)
    {
        RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
};

// What sets a page's proportions, measured in the wizard's window.
struct PageLook {
    double pictureWidth = 0;  // the page's picture, in page widths
    double headingInk = 0;    // the heading's letters, in heights of its control
};

RECT ScreenRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

HWND PictureOf(HWND page)
{
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassName(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            return child;
    return nullptr;
}

// The rows of the control's rectangle in the picture that hold dark
// pixels: the height of the letters.
int InkHeight(const RgbImage& image, const RECT& windowRect, const RECT& controlRect)
{
    int first = -1, last = -1;
    for (int y = controlRect.top; y < controlRect.bottom; ++y) {
        for (int x = controlRect.left; x < controlRect.right; ++x) {
            int ix = x - windowRect.left, iy = y - windowRect.top;
            if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height)
                continue;
            const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(iy) * image.width + ix) * 3];
            if (pixel[0] + pixel[1] + pixel[2] < 3 * 96) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

PageLook LookOf(const Wizard& wizard)
{
    PageLook look;
    HWND title = wizard.Control(IDC_TITLE);
    HWND page = GetParent(title);
    RECT pageRect = ScreenRect(page);
    if (HWND picture = PictureOf(page)) {
        RECT pictureRect = ScreenRect(picture);
        look.pictureWidth = double(pictureRect.right - pictureRect.left) / (pageRect.right - pageRect.left);
    }
    RECT titleRect = ScreenRect(title);
    int ink = InkHeight(CaptureSettled(wizard.Window()), ScreenRect(wizard.Window()), titleRect);
    look.headingInk = double(ink) / (titleRect.bottom - titleRect.top);
    return look;
}

struct WizardLooks {
    PageLook welcome, selectVersion, progress, finish;
};

// The whole wizard at one DPI, each page photographed as
// dpi-<dpi>\<n>-<page>.png.
void WalkAndPhotograph(DWORD dpi, WizardLooks& looks)
{
    ScreenDpiSetting setting(dpi);
    const std::string folder = "dpi-" + std::to_string(dpi) + "\\";
    MakeDirectories(JoinPath(ScreenshotDirectory(), "dpi-" + std::to_string(dpi)));
    Scenario scenario("dpi_" + std::to_string(dpi));
    scenario.Serve("u22.zip", StoredZip({{"readme.txt", "2.2"}}));
    scenario.Serve("u21.zip", StoredZip({{"readme.txt", "2.1"}}));
    scenario.ServeCatalogue(ExampleCatalogue(scenario));

    Wizard wizard;
    ASSERT_TRUE(wizard.Launch());
    looks.welcome = LookOf(wizard);
    EXPECT_NE(wizard.Screenshot(folder + "1-welcome"), "");

    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::SelectVersion));
    ASSERT_TRUE(ChooseOffer(wizard, 0));
    looks.selectVersion = LookOf(wizard);
    EXPECT_NE(wizard.Screenshot(folder + "2-select-version"), "");

    wizard.ChooseSystemMenuItem(IDM_ABOUTBOX);
    HWND about = wizard.WaitForOwnedDialog("關於 Kelvarin");
    ASSERT_NE(about, nullptr);
    EXPECT_NE(SaveScreenshot(about, folder + "5-about"), "");
    ClickButton(GetDlgItem(about, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about) && wizard.IsAccepting(); }));

    ASSERT_TRUE(wizard.Click(IDCANCEL));
    MessageBoxWindow question = wizard.WaitForMessageBox("升級精靈");
    ASSERT_TRUE(question.IsOpen());
    EXPECT_NE(SaveScreenshot(question.Handle(), folder + "6-cancel-question"), "");
    question.Press(IDNO);
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsAccepting(); }));

    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    looks.progress = LookOf(wizard);
    EXPECT_NE(wizard.Screenshot(folder + "3-progress"), "");

    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    looks.finish = LookOf(wizard);
    EXPECT_NE(wizard.Screenshot(folder + "4-finish"), "");
    ASSERT_TRUE(wizard.Click(IDC_LAUNCH_PRODUCT));
    ASSERT_TRUE(wizard.Click(IDOK));
    EXPECT_TRUE(wizard.WaitForExit());
}

void ExpectSameProportions(const PageLook& at96, const PageLook& at192, const char* page)
{
    // A picture that kept its pixel size would be half as wide at 192 DPI,
    // a heading that kept its pixel size half as high.
    EXPECT_NEAR(at192.pictureWidth, at96.pictureWidth, at96.pictureWidth * 0.1) << page << " picture";
    EXPECT_GT(at96.headingInk, 0.0) << page << " heading not found at 96 DPI";
    EXPECT_NEAR(at192.headingInk, at96.headingInk, at96.headingInk * 0.2) << page << " heading";
}

TEST(Dpi, PagesKeepTheirProportionsAt100And200Percent)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    WizardLooks at96, at192;
    ASSERT_NO_FATAL_FAILURE(WalkAndPhotograph(96, at96));
    ASSERT_NO_FATAL_FAILURE(WalkAndPhotograph(192, at192));
    ExpectSameProportions(at96.welcome, at192.welcome, "welcome");
    ExpectSameProportions(at96.selectVersion, at192.selectVersion, "version selection");
    ExpectSameProportions(at96.progress, at192.progress, "progress");
    ExpectSameProportions(at96.finish, at192.finish, "finish");
}

}  // namespace
