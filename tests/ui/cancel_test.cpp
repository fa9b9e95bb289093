// Cancel, Escape and the close box ask the same question on every page;
// No leaves the wizard as it was, Yes ends the program.
#include "resources/resource.h"
#include "screenshot.h"
#include "ui_steps.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

using namespace uidriver;

namespace {

// The exact text the question box must show, compared whole.
const char kQuestion[] = "《升級精靈》尚未完成您的升級。是否關閉本精靈？";

// One way of asking the question. The name becomes part of the case name, and ask is a plain
// function pointer, so the lambdas below must not capture anything.
struct Way {
    const char* name;
    void (*ask)(const Wizard& wizard);
};

// Combined with the four pages in kPages, these give 3 × 4 = 12 cases.
const Way kWays[] = {
    {"CancelButton", [](const Wizard& wizard) { wizard.Click(IDCANCEL); }},
    {"Escape", [](const Wizard& wizard) { wizard.PressEscape(); }},
    {"CloseBox", [](const Wizard& wizard) { wizard.CloseFromCaption(); }},
};

const Page kPages[] = {Page::Welcome, Page::SelectVersion, Page::Progress, Page::Finish};

class CancelQuestion : public testing::TestWithParam<std::tuple<Page, Way>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
        // Offer 0's package arrives in a moment; offer 1's trickles in so
        // slowly that its download is still running when the test asks.
        const std::string package = StoredZip({{"readme.txt", "2.2"}});
        scenario.Serve("fast.zip", package);
        // 256 × 1024 = 262144 bytes of filler, served through the paced URL for offer 1 so that
        // the download is still running when the test asks.
        scenario.Serve("slow.zip", std::string(256 * 1024, 'x'));
        scenario.ServeCatalogue("1|x|12,Bresmont,2.2,310," + scenario.ServedUrl("fast.zip") +
                                ",a|12,Bresmont,2.1,305," + PacedUrl(scenario, "slow.zip", 4) +
                                ",b");
    }

    // Each page is reached by going through the ones before it. Progress picks offer 1, the slow
    // download, so the page is still showing when the question is asked. Finish upgrades with
    // offer 0. The result of the first step that fails is returned.
    testing::AssertionResult Reach(Page page)
    {
        if (page == Page::Welcome)
            return wizard.Launch() ? testing::AssertionSuccess()
                                   : testing::AssertionFailure() << "no wizard window";
        testing::AssertionResult reached = OpenVersionPage(wizard);
        if (!reached || page == Page::SelectVersion)
            return reached;
        if (page == Page::Progress) {
            reached = ChooseOffer(wizard, 1);
            return reached ? PressAndReach(wizard, IDOK, Page::Progress) : reached;
        }
        reached = UpgradeWithOffer(wizard, 0);
        return reached ? PressAndReach(wizard, IDOK, Page::Finish) : reached;
    }

    // Triggers the question in this case's way, then waits for a box with the wizard's caption.
    MessageBoxWindow Ask() const
    {
        std::get<1>(GetParam()).ask(wizard);
        return wizard.WaitForMessageBox("升級精靈");
    }

    // Declared before wizard, so the served files exist before any launch, and the wizard is
    // destroyed first.
    Scenario scenario{"cancel"};
    Wizard wizard;
};

TEST_P(CancelQuestion, NoKeepsTheWizardAndYesEndsIt)
{
    const Page page = std::get<0>(GetParam());
    ASSERT_TRUE(Reach(page));
    // Taken before asking, so that answering No can be checked to leave everything unchanged.
    const WizardState before = wizard.State();

    MessageBoxWindow question = Ask();
    ASSERT_TRUE(question.IsOpen());
    EXPECT_EQ(question.Text(), kQuestion);
    EXPECT_EQ(question.Owner(), wizard.Window());
    EXPECT_TRUE(question.HasIcon());
    EXPECT_TRUE(question.HasButton(IDYES));
    EXPECT_TRUE(question.HasButton(IDNO));
    // Asking must open exactly one box, not one per handler.
    EXPECT_EQ(wizard.MessageBoxes().size(), 1u);
    // Only one of the 12 cases saves the screenshot, so its file is written once.
    if (page == Page::Welcome && std::string(std::get<1>(GetParam()).name) == "CancelButton")
        SaveScreenshot(question.Handle(), "6-cancel-question");

    ASSERT_TRUE(question.Press(IDNO));
    // Both conditions are needed, because the wizard takes input again a moment before the box is
    // gone.
    ASSERT_TRUE(WaitUntil([&] { return !question.IsOpen() && wizard.IsAccepting(); }));
    EXPECT_EQ(wizard.State(), before);
    EXPECT_TRUE(wizard.Process().IsRunning());

    MessageBoxWindow again = Ask();
    ASSERT_TRUE(again.IsOpen());
    ASSERT_TRUE(again.Press(IDYES));
    EXPECT_TRUE(wizard.WaitForExit());
    if (page == Page::Welcome) {  // the catalogue query at start-up was all
        EXPECT_EQ(scenario.Requests(),
                  std::vector<std::string>{"GET /cancel/version.php HTTP/1.1"});
    }
}

// The page's printed form and the way's name joined by "_", e.g. ending in "_CloseBox".
std::string CaseName(const testing::TestParamInfo<std::tuple<Page, Way>>& info)
{
    return testing::PrintToString(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryPage, CancelQuestion,
                         testing::Combine(testing::ValuesIn(kPages), testing::ValuesIn(kWays)),
                         CaseName);

}  // namespace
