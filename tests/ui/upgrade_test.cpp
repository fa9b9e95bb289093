// The upgrade itself: the progress page downloading the chosen package from
// the test server, unpacking it into the installation directory, and what
// the user sees when either goes wrong.
#include "paths.h"
#include "resources/resource.h"
#include "text.h"
#include "ui_steps.h"
#include "zip_builder.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

const char kDownloading[] = "正在電傳升級包";
const char kDone[] = "升級完成";
const char kFailed[] = "升級失敗";

// Bytes that do not repeat, so that a lost or doubled piece shows.
std::string Filler(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// A catalogue with one offer, 2.1/305, whose package list is packageUrls.
std::string OneOffer(const std::string& packageUrls)
{
    return "1|1|12,Bresmont,2.1,305," + packageUrls + ",a";
}

int Bar(const Wizard& wizard)
{
    return static_cast<int>(SendMessageA(wizard.Control(IDC_PROGRESS), PBM_GETPOS, 0, 0));
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool Fetched(const Scenario& scenario, const std::string& fileName)
{
    for (const std::string& line : scenario.Requests())
        if (StartsWith(line, "GET /" + scenario.Name() + "/" + fileName + " "))
            return true;
    return false;
}

// Sends the progress page a notice in the internet library's form: message
// 2025 with wParam and the address of a record {unused, total, received},
// which has to live in the wizard's process.
void SendNotice(const Wizard& wizard, WPARAM wParam, DWORD total, DWORD received)
{
    const DWORD record[3] = {0, total, received};
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, wizard.ProcessId());
    ASSERT_NE(process, nullptr);
    void* remote = VirtualAllocEx(process, nullptr, sizeof record, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(WriteProcessMemory(process, remote, record, sizeof record, nullptr));
    HWND page = GetParent(wizard.Control(IDC_PROGRESS));
    SendMessageA(page, WM_USER + 1001, wParam, reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

// From the start of the wizard to the progress page with the only offer.
testing::AssertionResult EnterProgressPage(Wizard& wizard)
{
    testing::AssertionResult reached = OpenVersionPage(wizard);
    if (reached)
        reached = ChooseOffer(wizard, 0);
    if (reached)
        reached = PressAndReach(wizard, IDOK, Page::Progress);
    // The frame shows the page first, then locks its buttons and starts the
    // download, which sets the (until then empty) status line.
    if (reached && !WaitUntil([&] { return !wizard.Text(IDC_STATUS).empty(); }))
        reached = testing::AssertionFailure() << "the download did not start";
    return reached;
}

// Cancel, answered Yes: the wizard closes.
testing::AssertionResult CancelWizard(Wizard& wizard)
{
    if (!wizard.Click(IDCANCEL))
        return testing::AssertionFailure() << "Cancel cannot be pressed";
    MessageBoxWindow question = wizard.WaitForMessageBox("升級精靈");
    if (!question.IsOpen())
        return testing::AssertionFailure() << "no cancel question";
    if (question.Text() != "《升級精靈》尚未完成您的升級。是否關閉本精靈？")
        return testing::AssertionFailure() << "question: " << Utf8(question.Text());
    question.Press(IDYES);
    if (!wizard.WaitForExit())
        return testing::AssertionFailure() << "the wizard stayed open";
    return testing::AssertionSuccess();
}

// The progress page with Back and Next locked and this status and title.
void ExpectPageLocked(const Wizard& wizard, const char* status)
{
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(status));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8("正在升級"));
    EXPECT_EQ(wizard.State(), (WizardState{Page::Progress,
                                           {"<< 上一步(&B)", false, true},
                                           {"下一步(&N) >>", false, true},
                                           {"取消(&C)", true, true}}));
}

class Upgrade : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server"; }
};

TEST_F(Upgrade, ReplacesTheInstalledFilesAndStartsTheProduct)
{
    Scenario scenario("upgrade_whole");
    WriteWholeFile(scenario.InstalledFile("bresmont.dll"), "2.0 library");
    const std::string library = Filler(70000, 1);
    const std::string package = StoredZip({{"bresmont.dll", library},
                                           {"help/", ""},
                                           {"help/index.htm", "2.1 help"},
                                           {"readme.txt", "2.1"}});
    scenario.Serve("Patch12.ZIP", package);
    scenario.Serve("second.zip", package);
    // Two packages listed: only the first is fetched.
    scenario.ServeCatalogue(
        OneOffer(scenario.ServedUrl("Patch12.ZIP") + ";" + scenario.ServedUrl("second.zip")));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "the upgrade did not end";

    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kDone));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8(kDone));
    EXPECT_EQ(Bar(wizard), 100);
    const std::string kb = std::to_string(package.size() / 1024);
    EXPECT_TRUE(StartsWith(wizard.Text(IDC_RATE), kb + " KB / " + kb + " KB @ ")) << wizard.Text(IDC_RATE);
    EXPECT_FALSE(wizard.IsEnabled(IDC_BACK));
    EXPECT_NE(wizard.Screenshot("3-progress-done"), "");

    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("bresmont.dll")), library);
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("help\\index.htm")), "2.1 help");
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("readme.txt")), "2.1");
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("temp\\Patch12.ZIP")), package);
    EXPECT_TRUE(Fetched(scenario, "Patch12.ZIP"));
    EXPECT_FALSE(Fetched(scenario, "second.zip"));

    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    ASSERT_TRUE(wizard.Click(IDOK));
    EXPECT_TRUE(wizard.WaitForExit());
    EXPECT_TRUE(WaitUntil([&] { return !scenario.ProductStarts().empty(); }));
    EXPECT_EQ(scenario.ProductStarts(), std::vector<std::string>{scenario.InstallDir()});
}

TEST_F(Upgrade, UnknownSizeLeavesTheBarAtZeroWhileDownloading)
{
    Scenario scenario("upgrade_no_length");
    const std::string package = StoredZip({{"data.bin", Filler(160000, 2)}});
    scenario.Serve("package.zip", package);
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip?nolength=1&rate=100")));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    ExpectPageLocked(wizard, kDownloading);
    // Every look during the download finds the bar at 0 and no total.
    int looks = 0;
    while (wizard.Text(IDC_STATUS) == kDownloading && !wizard.IsEnabled(IDOK)) {
        std::string line = wizard.Text(IDC_RATE);
        int bar = Bar(wizard);
        if (wizard.Text(IDC_STATUS) != kDownloading)
            break;  // the download ended between the looks
        EXPECT_EQ(bar, 0);
        if (!line.empty()) {
            EXPECT_NE(line.find(" KB / 0 KB @ "), std::string::npos) << line;
            ++looks;
        }
        Sleep(20);
    }
    EXPECT_GT(looks, 0) << "the download was never seen running";
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); }));
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kDone));
    EXPECT_EQ(Bar(wizard), 100);
    const std::string kb = std::to_string(package.size() / 1024);
    EXPECT_TRUE(StartsWith(wizard.Text(IDC_RATE), kb + " KB / 0 KB @ ")) << wizard.Text(IDC_RATE);
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("temp\\temp.zip")), package);
}

// Answers the box of a failed upgrade (caption "錯誤", owned by the wizard,
// an error icon, OK only) after checking its text.
testing::AssertionResult AnswerFailureBox(Wizard& wizard, const std::string& text)
{
    MessageBoxWindow box = wizard.WaitForMessageBox("錯誤");
    if (!box.IsOpen())
        return testing::AssertionFailure() << "no box";
    if (box.Text() != text)
        return testing::AssertionFailure() << "box: " << Utf8(box.Text());
    if (box.Owner() != wizard.Window() || !box.HasIcon() || !box.HasButton(IDOK) || box.HasButton(IDCANCEL))
        return testing::AssertionFailure() << "not an error box of the wizard with OK only";
    box.Press(IDOK);
    if (!WaitUntil([&] { return !box.IsOpen() && wizard.IsAccepting(); }))
        return testing::AssertionFailure() << "the box stayed";
    if (!wizard.MessageBoxes().empty())
        return testing::AssertionFailure() << "another box followed";
    return testing::AssertionSuccess();
}

// The failed state: "升級失敗", Back locked, and Next leading to the finish page.
void ExpectFailedStateLeadsOn(Wizard& wizard)
{
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kFailed));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8(kFailed));
    EXPECT_EQ(wizard.State(), (WizardState{Page::Progress,
                                           {"<< 上一步(&B)", false, true},
                                           {"下一步(&N) >>", true, true},
                                           {"取消(&C)", true, true}}));
    EXPECT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
}

// Downloads that end without the package: after the last URL has failed, a
// box gives its reason, and the page shows the failed state.
struct FailedCase {
    const char* name;
    const char* packageUrls;   // served names with queries, ";"-separated; "" for none
    bool unreachable;          // the URL names a port where nothing listens
    const char* reason;        // what follows "電傳升級包失敗："
    std::size_t partialBytes;  // what is left in temp\temp.zip
    const char* rateLine;      // how the rate line ends up starting
};

class FailedDownload : public testing::TestWithParam<FailedCase> {};

TEST_P(FailedDownload, TellsWhyAndLeadsOn)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    const FailedCase& test = GetParam();
    Scenario scenario(std::string("failed_") + test.name);
    scenario.Serve("package.zip", StoredZip({{"data.bin", Filler(150000, 3)}}));
    std::string urls;
    if (test.unreachable) {
        urls = "http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/package.zip";
    } else {
        std::vector<std::string> named;
        for (std::string list = test.packageUrls; !list.empty();) {
            std::size_t end = list.find(';');
            named.push_back(scenario.ServedUrl(list.substr(0, end)));
            list = end == std::string::npos ? "" : list.substr(end + 1);
        }
        for (const std::string& url : named)
            urls += (urls.empty() ? "" : ";") + url;
    }
    scenario.ServeCatalogue(OneOffer(urls));
    scenario.WriteIni(scenario.CatalogueUrl(), "Timeout=2\r\n");

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    ASSERT_TRUE(AnswerFailureBox(wizard, std::string("電傳升級包失敗：") + test.reason));
    // Every package name here has a query, so the file is "temp.zip".
    const std::string partial = scenario.InstalledFile("temp\\temp.zip");
    EXPECT_EQ(ReadWholeFile(partial).size(), test.partialBytes);
    EXPECT_TRUE(StartsWith(wizard.Text(IDC_RATE), test.rateLine)) << wizard.Text(IDC_RATE);
    EXPECT_FALSE(FileExists(scenario.InstalledFile("data.bin")));
    if (std::string(test.name) == "connection_closed") {
        EXPECT_NE(wizard.Screenshot("3-progress-failed"), "");
    }
    ExpectFailedStateLeadsOn(wizard);
    EXPECT_TRUE(CancelWizard(wizard));
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, FailedDownload,
    testing::Values(
        FailedCase{"not_found", "missing.zip?x=1", false, "伺服器回應 HTTP 404", 0, ""},
        FailedCase{"every_mirror", "package.zip?status=404;package.zip?cut=100;package.zip?status=503", false,
                   "伺服器回應 HTTP 503", 100, ""},
        FailedCase{"connection_closed", "package.zip?cut=50000", false, "連線中斷", 50000, "48 KB / 146 KB @ "},
        FailedCase{"stalled", "package.zip?stall=50000", false, "伺服器沒有回應", 49152, "48 KB / 146 KB @ "},
        FailedCase{"no_server", "", true, "無法連線到伺服器", 0, ""},
        FailedCase{"no_package_url", "", false, "沒有升級包的網址", 0, ""}),
    [](const testing::TestParamInfo<FailedCase>& info) { return std::string(info.param.name); });

TEST_F(Upgrade, AFullDiskEndsTheListAtOnce)
{
    const std::string target = JoinPath(WorkDirectory(), "upgrade_full_disk\\temp\\package.zip");
    ASSERT_TRUE(RemoveFullDiskLink(target));  // one left by an interrupted run
    Scenario scenario("upgrade_full_disk");
    scenario.Serve("package.zip", StoredZip({{"data.bin", Filler(150000, 5)}}));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip") + ";" + scenario.ServedUrl("second.zip")));
    ASSERT_TRUE(MakeDirectories(scenario.InstalledFile("temp")));
    ASSERT_TRUE(LinkToFullDisk(target));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    ASSERT_TRUE(AnswerFailureBox(wizard, "電傳升級包失敗：無法寫入 " + target));
    EXPECT_FALSE(Fetched(scenario, "second.zip")) << "another server would not help";
    ExpectFailedStateLeadsOn(wizard);
    EXPECT_TRUE(CancelWizard(wizard));
    EXPECT_TRUE(RemoveFullDiskLink(target));
}

TEST_F(Upgrade, WithoutAnInstallationDirectoryNothingIsFetched)
{
    Scenario scenario("upgrade_no_app_path");
    scenario.Serve("package.zip", StoredZip({{"data.bin", "new"}}));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(ChooseOffer(wizard, 0));
    scenario.RemoveAppPath();
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Progress));
    ASSERT_TRUE(AnswerFailureBox(wizard, "找不到本系統的安裝目錄，無法升級。"));
    EXPECT_FALSE(Fetched(scenario, "package.zip"));
    ExpectFailedStateLeadsOn(wizard);
    EXPECT_TRUE(CancelWizard(wizard));
}

TEST_F(Upgrade, AFailedMirrorIsFollowedByTheNext)
{
    Scenario scenario("upgrade_mirror");
    const std::string package = StoredZip({{"data.bin", Filler(60000, 6)}});
    scenario.Serve("package.zip", package);
    scenario.Serve("third.zip", package);
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("missing.zip") + ";" + scenario.ServedUrl("package.zip") +
                                     ";" + scenario.ServedUrl("third.zip")));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "the upgrade did not end";
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kDone));
    EXPECT_TRUE(wizard.MessageBoxes().empty());
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("data.bin")), Filler(60000, 6));
    EXPECT_TRUE(Fetched(scenario, "missing.zip"));
    EXPECT_FALSE(Fetched(scenario, "third.zip")) << "a URL that succeeded ends the list";
    EXPECT_TRUE(CancelWizard(wizard));
}

// The page also moves its bar for progress notices of the internet library,
// exactly for any 32-bit sizes; a notice without a total, or any other
// wParam, changes nothing.
TEST_F(Upgrade, ProgressNoticesMoveTheBar)
{
    Scenario scenario("upgrade_notices");
    // A slow download of unknown size, which leaves the bar alone meanwhile.
    scenario.Serve("package.zip", StoredZip({{"data.bin", Filler(200000, 7)}}));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip?nolength=1&rate=2")));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    struct Notice {
        WPARAM wParam;
        DWORD total, received;
        int bar;
    } notices[] = {
        {2, 200, 50, 25},
        {2, 0, 50, 25},
        {3, 200, 150, 25},
        {2, 0xFFFFFFFFu, 0x80000000u, 50},
        {2, 0xFFFFFFFFu, 0xFFFFFFFEu, 99},
        {1, 200, 200, 99},
    };
    for (const Notice& notice : notices) {
        SendNotice(wizard, notice.wParam, notice.total, notice.received);
        EXPECT_EQ(Bar(wizard), notice.bar) << notice.wParam << ": " << notice.received << " of " << notice.total;
    }
    ExpectPageLocked(wizard, kDownloading);
    EXPECT_TRUE(CancelWizard(wizard));
}

// Downloads that complete: the outcome of the unpacking, after which Next
// leads on to the finish page.
struct OutcomeCase {
    const char* name;
    bool archive;  // false: the server sends a page that is not a zip archive
    std::vector<ZipEntry> entries;
    const char* outcome;
    int bar;
};

class UnpackingOutcome : public testing::TestWithParam<OutcomeCase> {};

TEST_P(UnpackingOutcome, IsShownAndNextLeadsOn)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    const OutcomeCase& test = GetParam();
    Scenario scenario(std::string("outcome_") + test.name);
    scenario.Serve("package.zip", test.archive ? StoredZip(test.entries) : "<html>not here</html>");
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    if (!test.archive) {
        ASSERT_TRUE(AnswerFailureBox(wizard, "解壓失敗！"));
    }
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "the upgrade did not end";
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(test.outcome));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8(test.outcome));
    EXPECT_EQ(Bar(wizard), test.bar);
    EXPECT_FALSE(wizard.IsEnabled(IDC_BACK));
    EXPECT_TRUE(wizard.MessageBoxes().empty());
    for (const ZipEntry& entry : test.entries)
        EXPECT_EQ(ReadWholeFile(scenario.InstalledFile(entry.name)), entry.bytes);
    EXPECT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    EXPECT_TRUE(CancelWizard(wizard));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, UnpackingOutcome,
    testing::Values(OutcomeCase{"three_entries", true, {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}}, kDone, 100},
                    OutcomeCase{"no_entries", true, {}, kDone, 0},
                    OutcomeCase{"not_a_zip_archive", false, {}, kFailed, 0}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// A refused entry fails the package before anything is installed: the box,
// then the failed state.
TEST_F(Upgrade, RefusedEntryStopsTheUnpacking)
{
    Scenario scenario("upgrade_refused_entry");
    scenario.Serve("package.zip", StoredZip({{"a.txt", "A"},
                                            {"b.txt", "B"},
                                            {"../outside.txt", "X"},
                                            {"d.txt", "D"}}));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    MessageBoxWindow box = wizard.WaitForMessageBox("錯誤");
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(Utf8(box.Text()), Utf8("解壓失敗！"));
    EXPECT_EQ(box.Owner(), wizard.Window());
    EXPECT_TRUE(box.HasIcon());
    EXPECT_TRUE(box.HasButton(IDOK));
    EXPECT_FALSE(box.HasButton(IDCANCEL));
    box.Press(IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !box.IsOpen(); }));
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); }));

    EXPECT_TRUE(wizard.MessageBoxes().empty()) << "one box only";
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kFailed));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8(kFailed));
    EXPECT_FALSE(wizard.IsEnabled(IDC_BACK));
    for (const char* name : {"a.txt", "b.txt", "d.txt", "..\\outside.txt"})
        EXPECT_FALSE(FileExists(scenario.InstalledFile(name))) << name;
    EXPECT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    EXPECT_TRUE(CancelWizard(wizard));
}

TEST_F(Upgrade, ACancelledDownloadContinuesAtTheNextStart)
{
    Scenario scenario("upgrade_cancelled");
    const std::string package = StoredZip({{"data.bin", Filler(400000, 4)}});
    scenario.Serve("package.zip", package);
    // Slow the first time only, so that Cancel comes in the middle.
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip?rate=16&once=1")));

    std::size_t kept = 0;
    const std::string partial = scenario.InstalledFile("temp\\temp.zip");
    {
        Wizard wizard;
        ASSERT_TRUE(EnterProgressPage(wizard));
        ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(partial).size() >= 32768; }));
        EXPECT_TRUE(CancelWizard(wizard));
        kept = ReadWholeFile(partial).size();
        EXPECT_LT(kept, package.size());
        EXPECT_FALSE(FileExists(scenario.InstalledFile("data.bin")));
    }

    Wizard wizard;
    ASSERT_TRUE(EnterProgressPage(wizard));
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "the upgrade did not end";
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kDone));
    EXPECT_EQ(ReadWholeFile(partial), package);
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("data.bin")), Filler(400000, 4));
    // The second start asked for, and got, only the rest.
    std::string ranges = ReadWholeFile(JoinPath(ServerRoot(), "ranges.log"));
    std::string asked = "/" + scenario.Name() + "/package.zip?rate=16&once=1 bytes=" + std::to_string(kept) + "- \"";
    EXPECT_NE(ranges.find(asked), std::string::npos) << ranges;
    EXPECT_FALSE(FileExists(partial + ".resume"));
    EXPECT_TRUE(CancelWizard(wizard));
}

}  // namespace
