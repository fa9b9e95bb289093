// The finish page and what Finish starts, with the pictures of the progress
// and finish pages.
#include "paths.h"
#include "resources/resource.h"
#include "ui_steps.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

using namespace uidriver;

namespace {

// The package shared by the Finish tests, served as u22.zip.
const std::vector<ZipEntry> kPackage = {{"readme.txt", "Bresmont 2.2"}};

TEST(ProgressToFinish, LockedWhileDownloadingThenFinishPageWithBoxSet)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("finish_page");
    // About two seconds of download, long enough to see it running.
    scenario.Serve("u22.zip", StoredZip({{"readme.txt", "Bresmont 2.2"},
                                         {"payload.bin", std::string(48 * 1024, 'x')}}));
    // The catalogue gives the package through PacedUrl rather than ServedUrl, so the download
    // lasts long enough to capture the progress page.
    scenario.ServeCatalogue("1|x|12,Bresmont,2.2,310," + PacedUrl(scenario, "u22.zip", 24) + ",b");

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(ChooseOffer(wizard, 0));
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Progress));
    // While downloading, back and next are shown but disabled, and only cancel can be pressed.
    EXPECT_EQ(wizard.State(), (WizardState{Page::Progress,
                                           {"<< 上一步(&B)", false, true},
                                           {"下一步(&N) >>", false, true},
                                           {"取消(&C)", true, true}}));
    // A rate text shows that the download has reported progress, so the screenshot shows a running
    // transfer.
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Text(IDC_RATE).empty(); }));
    EXPECT_NE(wizard.Screenshot("3-progress"), "");

    // Next is enabled only when the upgrade ends, and only then can the finish page be reached.
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "the upgrade did not end";
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    // On the finish page, back is hidden although enabled, and next carries a different caption.
    EXPECT_EQ(wizard.State(), (WizardState{Page::Finish,
                                           {"<< 上一步(&B)", true, false},
                                           {"完成", true, true},
                                           {"取消(&C)", true, true}}));
    EXPECT_EQ(wizard.Text(IDC_TITLE), "謝謝您選擇本產品");
    EXPECT_EQ(wizard.Text(IDC_LAUNCH_LABEL), "啟動軟體");
    EXPECT_TRUE(wizard.IsChecked(IDC_LAUNCH_PRODUCT));
    EXPECT_NE(wizard.Screenshot("4-finish"), "");
}

// One parameterised case: name suffixes the scenario and test name, clearTheBox unticks the launch
// box before Finish, and starts is the expected number of recorded product starts.
struct FinishCase {
    const char* name;
    bool clearTheBox;
    size_t starts;
};

class Finish : public testing::TestWithParam<FinishCase> {};

TEST_P(Finish, StartsDorvaneInTheInstallationDirectoryOnlyWhenAsked)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario(std::string("finish_") + GetParam().name);
    scenario.Serve("u22.zip", StoredZip(kPackage));
    scenario.ServeCatalogue("1|x|12,Bresmont,2.2,310," + scenario.ServedUrl("u22.zip") + ",b");

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    if (GetParam().clearTheBox) {
        ASSERT_TRUE(wizard.Click(IDC_LAUNCH_PRODUCT));
        // Waits until the box reads unchecked, so Finish is pressed with the cleared state.
        ASSERT_TRUE(WaitUntil([&] { return !wizard.IsChecked(IDC_LAUNCH_PRODUCT); }));
    }

    ASSERT_TRUE(wizard.Click(IDOK));
    ASSERT_TRUE(wizard.WaitForExit());
    // The start record may appear only after the wizard has exited, so the test waits for it.
    if (GetParam().starts > 0)
        ASSERT_TRUE(WaitUntil([&] { return !scenario.ProductStarts().empty(); }));
    else  // a started program would still run now, or would have left its record
        EXPECT_EQ(RunningProcessCount("dorvane.exe"), 0);
    const std::vector<std::string> starts = scenario.ProductStarts();
    // The count is checked after the wait, so with zero expected starts it also fails if a record
    // appeared.
    ASSERT_EQ(starts.size(), GetParam().starts);
    for (const std::string& directory : starts)
        EXPECT_EQ(directory, scenario.InstallDir());
}

INSTANTIATE_TEST_SUITE_P(CheckBox, Finish,
                         testing::Values(FinishCase{"box_set", false, 1},
                                         FinishCase{"box_cleared", true, 0}),
                         [](const testing::TestParamInfo<FinishCase>& info) {
                             return std::string(info.param.name);
                         });

// Only the installation's own main program may start: when it is missing,
// a dorvane.exe elsewhere on the search path (here the wizard's working
// directory) must not run in its place.
TEST(FinishWithoutProduct, StartsNothingFromOtherDirectories)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("finish_no_product");
    scenario.Serve("u22.zip", StoredZip(kPackage));
    scenario.ServeCatalogue("1|x|12,Bresmont,2.2,310," + scenario.ServedUrl("u22.zip") + ",b");
    // The installation's own product program is removed, and a copy of the fake product is placed
    // in the working directory with its old run record deleted, so any record afterwards comes
    // from this run.
    ASSERT_TRUE(DeleteFileA(scenario.InstalledFile("dorvane.exe").c_str()));
    const std::string stranger = JoinPath(WorkDirectory(), "dorvane.exe");
    ASSERT_TRUE(CopyFileA(FakeProductExePath().c_str(), stranger.c_str(), FALSE));
    DeleteFileA((stranger + ".ran").c_str());

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    ASSERT_TRUE(wizard.IsChecked(IDC_LAUNCH_PRODUCT));
    ASSERT_TRUE(wizard.Click(IDOK));
    ASSERT_TRUE(wizard.WaitForExit());

    EXPECT_EQ(RunningProcessCount("dorvane.exe"), 0);
    // The fake product appends a run record beside itself on each start, so a missing record means
    // the stranger never ran.
    EXPECT_FALSE(FileExists(stranger + ".ran"));
    // Removed afterwards so that later tests find no stranger on the search path.
    DeleteFileA(stranger.c_str());
    DeleteFileA((stranger + ".ran").c_str());
}

}  // namespace
