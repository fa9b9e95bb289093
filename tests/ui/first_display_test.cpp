// The wizard as it first appears, its system menu and the About box.
#include "resources/resource.h"
#include "ui_steps.h"
#include "screenshot.h"
#include "window_query.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace uidriver;

namespace {

// The expected welcome-page state: the page, then each button's label with two flags; only Back's
// first flag is false, which the test below checks as Back disabled.
const WizardState kWelcomeState{Page::Welcome,
                                {"<< 上一步(&B)", false, true},
                                {"下一步(&N) >>", true, true},
                                {"取消(&C)", true, true}};

// Every test starts with the example catalogue served and the wizard launched; an ASSERT failure
// in SetUp skips the test body.
class FirstDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
        scenario.ServeCatalogue(ExampleCatalogue(scenario));
        ASSERT_TRUE(wizard.Launch());
    }

    // Declared before wizard, so the scenario is built first and outlives the wizard.
    Scenario scenario{"first_display"};
    Wizard wizard;
};

TEST_F(FirstDisplay, ShowsTheWelcomePageWithBackDisabled)
{
    EXPECT_EQ(wizard.Caption(), "升級精靈");
    EXPECT_EQ(wizard.State(), kWelcomeState);
    EXPECT_EQ(wizard.Text(IDC_TITLE), "歡迎使用《升級精靈》");
    EXPECT_TRUE(wizard.MessageBoxes().empty());
    EXPECT_NE(wizard.Screenshot("1-welcome"), "");
}

TEST_F(FirstDisplay, SystemMenuEndsWithSeparatorAndAboutItem)
{
    const std::vector<MenuItem> items = wizard.SystemMenu();
    // Needs two items so that size() - 2 cannot wrap around; with one item it would index far past
    // the end.
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2].separator);
    // The same command id the About test passes to ChooseSystemMenuItem.
    EXPECT_EQ(items.back().id, 16u);
    EXPECT_EQ(items.back().text, "關於 Kelvarin(&A)...");
}

// How a person closes the About box.
struct AboutClosing {
    // Becomes the test-name suffix through the generator below, e.g. Closing/AboutBox.….OkButton.
    const char* name;
    // A plain function pointer, so the closing lambdas below must capture nothing.
    void (*close)(HWND about);
};

class AboutBox : public FirstDisplay, public testing::WithParamInterface<AboutClosing> {};

TEST_P(AboutBox, OpensFromSystemMenuAndClosesLeavingWizardAsItWas)
{
    // Leaving the welcome page and selecting row 1 gives a state that differs from the start, so
    // the later comparison shows the About box changed nothing.
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::SelectVersion));
    ASSERT_TRUE(ChooseOffer(wizard, 1));
    const WizardState before = wizard.State();

    wizard.ChooseSystemMenuItem(16);
    HWND about = wizard.WaitForOwnedDialog("關於 Kelvarin");
    ASSERT_NE(about, nullptr);
    const std::vector<std::string> texts = ControlTexts(about);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "升級精靈 2.0 版"), texts.end());
    EXPECT_EQ(WindowText(GetDlgItem(about, IDOK)), "確定");
    EXPECT_TRUE(ShowsIcon(about));
    EXPECT_FALSE(wizard.IsAccepting()) << "the About box is modal";
    SaveScreenshot(about, "5-about");

    GetParam().close(about);
    // Both conditions are polled together, so the state is read only after the box is gone and the
    // wizard takes input again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about) && wizard.IsAccepting(); }));
    EXPECT_EQ(wizard.State(), before);
    EXPECT_EQ(wizard.OfferList()->SelectedRow(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Closing, AboutBox,
    testing::Values(AboutClosing{"OkButton", [](HWND about) { ClickButton(GetDlgItem(about, IDOK)); }},
                    AboutClosing{"Escape", [](HWND about) { PressKey(about, VK_ESCAPE); }}),
    [](const testing::TestParamInfo<AboutClosing>& info) { return std::string(info.param.name); });

}  // namespace
