// The upgrade as one transaction, driven through the real wizard: failures
// while staging and while committing end in a box and the failed state with
// the installation as it was; a start after an interrupted upgrade rolls it
// back first; a read-only file and the wizard's own file are replaced.
#include "faulty_tree_files.h"
#include "install/package_upgrade.h"
#include "paths.h"
#include "resources/resource.h"
#include "text.h"
#include "ui_steps.h"
#include "zip_builder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

using Tree = std::map<std::string, std::string>;

const char kFailed[] = "升級失敗";

std::string OneOffer(const std::string& packageUrl)
{
    return "1|1|12,Bresmont,2.1,305," + packageUrl + ",a";
}

// The installation outside its temp folder.
Tree Installed(const Scenario& scenario)
{
    Tree installed;
    for (const auto& [path, bytes] : ReadTree(scenario.InstallDir())) {
        if (path.compare(0, 5, "temp\\") != 0)
            installed[path] = bytes;
    }
    return installed;
}

// What an upgrade leaves in the temp folder besides the package and the log.
Tree Work(const Scenario& scenario)
{
    Tree work;
    for (const auto& [path, bytes] : ReadTree(scenario.InstalledFile("temp"))) {
        if (path != "upgrade.log" && path.find(".zip") == std::string::npos)
            work[path] = bytes;
    }
    return work;
}

void Install(const std::string& directory, const std::vector<ZipEntry>& files)
{
    for (const ZipEntry& file : files) {
        std::string path = JoinPath(directory, file.name);
        MakeDirectories(path.substr(0, path.find_last_of('\\')));
        WriteWholeFile(path, file.bytes);
    }
}

const std::vector<ZipEntry> kOldFiles = {{"a.txt", "2.0 a"}, {"b.txt", "2.0 b"}, {"sub\\c.txt", "2.0 c"}};
const std::vector<ZipEntry> kPackage = {
    {"a.txt", "2.1 a"}, {"b.txt", "2.1 b"}, {"sub/c.txt", "2.1 c"}, {"new/d.txt", "2.1 d"}};

// From the start of the wizard, with the only offer, to the box of the
// progress page with that caption.
testing::AssertionResult UpgradeToBox(Wizard& wizard, const char* caption, MessageBoxWindow& box)
{
    testing::AssertionResult reached = OpenVersionPage(wizard);
    if (reached)
        reached = ChooseOffer(wizard, 0);
    if (reached)
        reached = PressAndReach(wizard, IDOK, Page::Progress);
    if (!reached)
        return reached;
    box = wizard.WaitForMessageBox(caption);
    if (!box.IsOpen())
        return testing::AssertionFailure() << "no box " << Utf8(caption);
    return testing::AssertionSuccess();
}

// The box is the page's error box with this text; closing it leads to the
// failed state with Next on to the finish page.
void ExpectErrorBoxThenFailedState(Wizard& wizard, const MessageBoxWindow& box, const std::string& text)
{
    EXPECT_EQ(Utf8(box.Text()), Utf8(text));
    EXPECT_EQ(box.Owner(), wizard.Window());
    EXPECT_TRUE(box.HasIcon());
    EXPECT_TRUE(box.HasButton(IDOK));
    EXPECT_FALSE(box.HasButton(IDCANCEL));
    box.Press(IDOK);
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "no failed state";
    EXPECT_TRUE(wizard.MessageBoxes().empty()) << "one box only";
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8(kFailed));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8(kFailed));
    EXPECT_FALSE(wizard.IsEnabled(IDC_BACK));
    EXPECT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
}

// A package whose central directory declares `count` entries of almost
// 4 GiB each, far more than any test machine's disk holds.
std::string HugeDeclaredPackage(int count)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"f" + std::to_string(i) + ".bin", ""});
    std::string zip = StoredZip(entries);
    const std::string central("PK\x01\x02", 4);
    for (std::size_t at = zip.find(central); at != std::string::npos; at = zip.find(central, at + 4))
        zip.replace(at + 24, 4, "\xFE\xFF\xFF\xFF", 4);
    return zip;
}

// The whole upgrade of kPackage run by the engine itself in the test
// process on the installation in `directory`, "crashing" at the given
// operation (as a killed wizard would) unless it is -1; the operations.
std::vector<std::string> UpgradeByTheEngine(const std::string& directory, int crashAt)
{
    const std::string package = JoinPath(directory, "temp\\package.zip");
    MakeDirectories(JoinPath(directory, "temp"));
    WriteWholeFile(package, StoredZip(kPackage));
    FaultyTreeFiles files(directory);
    files.crashAt = crashAt;
    try {
        RemoveUpgradeWork(files, UpgradeFromPackage(files, package, "test", [](std::uint64_t, std::uint64_t) {}));
    } catch (const SimulatedCrash&) {
        EXPECT_NE(crashAt, -1);
    }
    return files.History();
}

void CrashDuringUpgrade(const Scenario& scenario, int operation)
{
    UpgradeByTheEngine(scenario.InstallDir(), operation);
}

// The operation number of the n-th rename of that upgrade (found in a
// folder of its own: a second scenario would take the product key away).
int RenameNumber(int n)
{
    const std::string directory = JoinPath(WorkDirectory(), "transaction_count");
    RemoveTree(directory);
    Install(directory, kOldFiles);
    for (const std::string& operation : UpgradeByTheEngine(directory, -1)) {
        if (operation.find(" Move ") != std::string::npos && n-- == 0)
            return std::stoi(operation);
    }
    return -1;
}

// A handle like that of another program that has the file open and lets
// others read and write it, but not delete or rename it.
HANDLE HoldOpen(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

class Transaction : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server"; }
};

TEST_F(Transaction, BrokenEntryWhileStagingChangesNothing)
{
    Scenario scenario("transaction_staging");
    Install(scenario.InstallDir(), kOldFiles);
    std::string package = StoredZip(kPackage);
    package[package.find("2.1 d")] ^= 1;  // the last entry's CRC no longer matches
    scenario.Serve("package.zip", package);
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));
    const Tree before = Installed(scenario);

    Wizard wizard;
    MessageBoxWindow box;
    ASSERT_TRUE(UpgradeToBox(wizard, "錯誤", box));
    ExpectErrorBoxThenFailedState(wizard, box, "解壓失敗！");
    EXPECT_EQ(Installed(scenario), before);
    EXPECT_EQ(Work(scenario), Tree{});
}

TEST_F(Transaction, FileHeldOpenByAnotherProgramIsRolledBack)
{
    Scenario scenario("transaction_held_open");
    Install(scenario.InstallDir(), kOldFiles);
    scenario.Serve("package.zip", StoredZip(kPackage));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));
    const Tree before = Installed(scenario);
    HANDLE held = HoldOpen(scenario.InstalledFile("sub\\c.txt"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Wizard wizard;
    MessageBoxWindow box;
    ASSERT_TRUE(UpgradeToBox(wizard, "錯誤", box));
    ExpectErrorBoxThenFailedState(wizard, box, "無法替換 sub\\c.txt，已還原原有檔案。");
    CloseHandle(held);
    EXPECT_EQ(Installed(scenario), before);
    EXPECT_EQ(Work(scenario), Tree{});
    const std::string log = ReadWholeFile(scenario.InstalledFile("temp\\upgrade.log"));
    EXPECT_NE(log.find("無法替換 sub\\c.txt，已還原原有檔案\r\n"), std::string::npos) << log;
}

TEST_F(Transaction, PackageLargerThanTheFreeSpaceIsRefused)
{
    Scenario scenario("transaction_no_space");
    Install(scenario.InstallDir(), kOldFiles);
    const int entries = 4000;  // 16 TiB declared
    scenario.Serve("package.zip", HugeDeclaredPackage(entries));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));
    const Tree before = Installed(scenario);

    Wizard wizard;
    MessageBoxWindow box;
    ASSERT_TRUE(UpgradeToBox(wizard, "錯誤", box));
    const unsigned long long megabytes = (entries * 0xFFFFFFFEull + 1048575) / 1048576;
    ExpectErrorBoxThenFailedState(wizard, box, "磁碟空間不足，升級需要 " + std::to_string(megabytes) + " MB。");
    EXPECT_EQ(Installed(scenario), before);
    EXPECT_EQ(Work(scenario), Tree{});
}

TEST_F(Transaction, ReadOnlyTargetIsReplaced)
{
    Scenario scenario("transaction_read_only");
    Install(scenario.InstallDir(), kOldFiles);
    ASSERT_TRUE(SetFileAttributesA(scenario.InstalledFile("b.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    scenario.Serve("package.zip", StoredZip(kPackage));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8("升級完成"));
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("b.txt")), "2.1 b");
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("new\\d.txt")), "2.1 d");
    // The old files go in the background while the outcome shows, and the
    // wizard waits for that before it ends.
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
    ASSERT_TRUE(wizard.Click(IDC_LAUNCH_PRODUCT));
    ASSERT_TRUE(wizard.Click(IDOK));
    ASSERT_TRUE(wizard.WaitForExit());
    EXPECT_EQ(Work(scenario), Tree{}) << "the read-only backup is deleted too";
}

// Interrupted after the read-only file was moved aside: the backup keeps
// its attribute, and the start that rolls back puts it back as it was.
TEST_F(Transaction, ReadOnlyFileMovedAsideKeepsItsAttribute)
{
    Scenario scenario("transaction_read_only_backup");
    Install(scenario.InstallDir(), kOldFiles);
    ASSERT_TRUE(SetFileAttributesA(scenario.InstalledFile("a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    CrashDuringUpgrade(scenario, RenameNumber(1));  // a.txt moved aside, the new one not yet in place
    const DWORD backup = GetFileAttributesA(scenario.InstalledFile("temp\\upgrade-backup-1\\0\\0").c_str());
    ASSERT_NE(backup, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(backup & FILE_ATTRIBUTE_READONLY);

    Wizard wizard;
    ASSERT_TRUE(wizard.Start());
    MessageBoxWindow box = WaitForMessageBox(wizard.ProcessId(), "升級精靈");
    ASSERT_TRUE(box.IsOpen());
    box.Press(IDOK);
    ASSERT_TRUE(wizard.WaitForWindow());
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("a.txt")), "2.0 a");
    EXPECT_TRUE(GetFileAttributesA(scenario.InstalledFile("a.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    wizard.Process().Kill();
}

TEST_F(Transaction, StartAfterAnInterruptedUpgradeRollsItBackFirst)
{
    Scenario scenario("transaction_recovery");
    Install(scenario.InstallDir(), kOldFiles);
    const Tree before = Installed(scenario);
    CrashDuringUpgrade(scenario, RenameNumber(3));  // a.txt replaced, b.txt moved aside
    ASSERT_NE(Installed(scenario), before);

    Wizard wizard;
    ASSERT_TRUE(wizard.Start());
    MessageBoxWindow box = WaitForMessageBox(wizard.ProcessId(), "升級精靈");
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(Utf8(box.Text()), Utf8("上次升級沒有完成，已還原原有檔案。"));
    EXPECT_TRUE(box.HasIcon());
    EXPECT_TRUE(box.HasButton(IDOK));
    EXPECT_FALSE(box.HasButton(IDCANCEL));
    EXPECT_EQ(Installed(scenario), before) << "rolled back before the box";
    box.Press(IDOK);
    ASSERT_TRUE(wizard.WaitForWindow());
    EXPECT_EQ(wizard.CurrentPage(), Page::Welcome);
    EXPECT_EQ(Work(scenario), Tree{});
    const std::string log = ReadWholeFile(scenario.InstalledFile("temp\\upgrade.log"));
    EXPECT_NE(log.find("已還原原有檔案\r\n"), std::string::npos) << log;
    wizard.Process().Kill();

    // Nothing is left to recover: the next start shows the wizard at once.
    Wizard again;
    EXPECT_TRUE(again.Launch());
}

TEST_F(Transaction, FileThatCannotBePutBackEndsTheWizardAndWaitsForTheNextStart)
{
    Scenario scenario("transaction_not_restored");
    Install(scenario.InstallDir(), kOldFiles);
    const Tree before = Installed(scenario);
    CrashDuringUpgrade(scenario, RenameNumber(2));  // the new a.txt is in place
    HANDLE held = HoldOpen(scenario.InstalledFile("a.txt"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Wizard wizard;
    ASSERT_TRUE(wizard.Start());
    MessageBoxWindow box = WaitForMessageBox(wizard.ProcessId(), "錯誤");
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(Utf8(box.Text()), Utf8("上次升級沒有完成，無法還原 a.txt。請關閉使用中的程式後，再執行本精靈。"));
    box.Press(IDOK);
    EXPECT_TRUE(wizard.WaitForExit()) << "the wizard ends";
    EXPECT_TRUE(FileExists(scenario.InstalledFile("temp\\upgrade.journal")));
    CloseHandle(held);

    Wizard again;
    ASSERT_TRUE(again.Start());
    MessageBoxWindow recovered = WaitForMessageBox(again.ProcessId(), "升級精靈");
    ASSERT_TRUE(recovered.IsOpen());
    EXPECT_EQ(Utf8(recovered.Text()), Utf8("上次升級沒有完成，已還原原有檔案。"));
    recovered.Press(IDOK);
    EXPECT_TRUE(again.WaitForWindow());
    EXPECT_EQ(Installed(scenario), before);
}

TEST_F(Transaction, PackageReplacesTheRunningWizardsOwnFile)
{
    Scenario scenario("transaction_self_update");
    Install(scenario.InstallDir(), kOldFiles);
    const std::string installedWizard = scenario.InstalledFile("kelvarin.exe");
    ASSERT_TRUE(CopyFileA(KelvarinExePath().c_str(), installedWizard.c_str(), FALSE));
    const std::string newWizard = "the next wizard";
    scenario.Serve("package.zip", StoredZip({{"kelvarin.exe", newWizard}, {"a.txt", "2.1 a"}}));
    scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));

    Wizard wizard(installedWizard);
    ASSERT_TRUE(wizard.Start());
    ASSERT_TRUE(wizard.WaitForWindow());
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::SelectVersion));
    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8("升級完成"));
    EXPECT_EQ(ReadWholeFile(installedWizard), newWizard);
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("a.txt")), "2.1 a");
    wizard.Process().Kill();

    // The moved-aside copy of the old wizard goes at a later start.
    Wizard later;
    ASSERT_TRUE(later.Launch());
    EXPECT_EQ(Work(scenario), Tree{});
}

}  // namespace
