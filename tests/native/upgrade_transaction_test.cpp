// The upgrade as one transaction, on real files: a failure at any single
// step, or a crash after any step followed by recovery at the next start,
// leaves exactly the old installation or exactly the new one.
#include "install/upgrade_recovery.h"
#include "install/upgrade_workspace.h"
#include "upgrade_test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace {

// How many operations a whole upgrade of the example takes.
int OperationsOfAWholeUpgrade()
{
    // The unfaulted run must succeed. Its operation count bounds the loops that fail or crash each
    // step 0 to count-1 in turn.
    TestInstallation installation;
    FaultyTreeFiles files(installation.Root());
    EXPECT_EQ(installation.Upgrade(files).kind, UpgradeOutcome::Done);
    return files.Operations();
}

// Everything the history says, one operation a line.
std::string Lines(const std::vector<std::string>& history)
{
    std::string text;
    for (const std::string& line : history)
        text += line + "\n";
    return text;
}

testing::AssertionResult IsOldOrNew(const Tree& tree)
{
    // On a mismatch every path and its contents are listed, so a mixed tree can be read straight
    // from the failure message.
    if (tree == OldInstallation() || tree == NewInstallation())
        return testing::AssertionSuccess();
    testing::AssertionResult mix = testing::AssertionFailure() << "neither old nor new:\n";
    for (const auto& [path, bytes] : tree)
        mix << "  " << path << " = " << bytes << "\n";
    return mix;
}

// The next start: recovery on the real files, without faults.
RecoveryResult StartAgain(const TestInstallation& installation)
{
    // A fresh FaultyTreeFiles has no faults set, so recovery runs on the real files unhindered.
    FaultyTreeFiles files(installation.Root());
    return RecoverUnfinishedUpgrade(files);
}

TEST(UpgradeTransaction, ReplacesAddsAndLogsEveryFile)
{
    TestInstallation installation;
    FaultyTreeFiles files(installation.Root());
    UpgradeOutcome outcome = installation.Upgrade(files);
    EXPECT_EQ(outcome.kind, UpgradeOutcome::Done);
    // The package's Data/Keep.txt must land on the existing data/keep.txt and keep its lowercase
    // spelling.
    EXPECT_EQ(installation.Installed(), NewInstallation());
    EXPECT_EQ(installation.Work(), Tree{}) << Lines(files.History());

    std::string log = ReadWholeFile(installation.Root() + "/temp/upgrade.log");
    // Each line must appear somewhere in the log, with backslash separators and CRLF endings. The
    // replaced file is logged as data\keep.txt, in the installation's spelling.
    for (const char* line : {"開始升級 Bresmont 2.1 Build305\r\n", "替換 readme.txt\r\n", "替換 bin\\app.exe\r\n",
                             "新增 bin\\new.dll\r\n", "替換 data\\keep.txt\r\n", "新增 docs\\manual\\intro.txt\r\n",
                             "升級完成\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Renames made on one thread, and on two (the numbering then varies from
// run to run, but every step still fails once).
const std::size_t kMoveThreads[] = {1, 2};

TEST(UpgradeTransaction, FailureAtAnyStepLeavesTheOldInstallation)
{
    const int steps = OperationsOfAWholeUpgrade();
    for (std::size_t threads : kMoveThreads) {
        int committed = 0;
        for (int step = 0; step < steps; ++step) {
            TestInstallation installation;
            FaultyTreeFiles files(installation.Root());
            files.moveThreads = threads;
            files.failAt = {step};
            UpgradeOutcome outcome = installation.Upgrade(files);
            // History()[step] is the operation that was made to fail, which names the case in any
            // failure message.
            SCOPED_TRACE("failing " + files.History()[static_cast<std::size_t>(step)]);
            // A single fault must never leave the rollback itself unfinished.
            ASSERT_NE(outcome.kind, UpgradeOutcome::NotRestored);
            // Only a failed clean-up after the last step leaves the upgrade done.
            const Tree expected = outcome.kind == UpgradeOutcome::Done ? NewInstallation() : OldInstallation();
            // Only a failure in the clean-up after the commit lets the outcome be Done. Those
            // cases are counted here.
            committed += outcome.kind == UpgradeOutcome::Done;
            EXPECT_EQ(installation.Installed(), expected) << Lines(files.History());
            // Running recovery afterwards must not disturb either result, and it must also clear
            // any work the failed clean-up left.
            EXPECT_EQ(StartAgain(installation).outcome == RecoveryResult::NotRestored, false);
            EXPECT_EQ(installation.Installed(), expected);
            EXPECT_EQ(installation.Work(), Tree{});
        }
        // Both bounds matter: some step must still commit, and some step must roll back, or the
        // loop tested only one side.
        EXPECT_GT(committed, 0);
        EXPECT_LT(committed, steps);
    }
}

TEST(UpgradeTransaction, CrashAfterAnyStepIsRecoveredToOldOrNew)
{
    const int steps = OperationsOfAWholeUpgrade();
    for (std::size_t threads : kMoveThreads) {
        int recoveredNew = 0;
        for (int step = 0; step < steps; ++step) {
            TestInstallation installation;
            FaultyTreeFiles files(installation.Root());
            files.moveThreads = threads;
            files.crashAt = step;
            EXPECT_THROW(installation.Upgrade(files), SimulatedCrash);
            // The last history entry is the operation after which the simulated crash was thrown.
            SCOPED_TRACE("crash at " + files.History().back());
            RecoveryResult recovered = StartAgain(installation);
            ASSERT_NE(recovered.outcome, RecoveryResult::NotRestored) << recovered.path;
            // Crashes late enough in the commit are finished forward. At least one crash point
            // must end in the new tree.
            recoveredNew += installation.Installed() == NewInstallation();
            EXPECT_TRUE(IsOldOrNew(installation.Installed())) << Lines(files.History());
            EXPECT_EQ(installation.Work(), Tree{});
        }
        EXPECT_GT(recoveredNew, 0);
    }
}

// Recovery itself may be cut short by another crash; the start after that
// finishes the job. (Before the first rename, recovery only removes the
// work folders.)
TEST(UpgradeTransaction, CrashDuringRecoveryIsRecoveredByTheNextStart)
{
    const int steps = OperationsOfAWholeUpgrade();
    // Crash points before the first rename are skipped.
    for (int step = OperationsBeforeTheFirstRename(); step < steps; ++step) {
        // recoveryStep grows until a recovery run finishes without crashing, so each operation of
        // that recovery is crashed once. The break at the end is the only exit.
        for (int recoveryStep = 0;; ++recoveryStep) {
            TestInstallation installation;
            FaultyTreeFiles files(installation.Root());
            files.crashAt = step;
            EXPECT_THROW(installation.Upgrade(files), SimulatedCrash);
            // The recovery gets its own FaultyTreeFiles, so its operations are counted from zero,
            // apart from the upgrade's.
            FaultyTreeFiles recovery(installation.Root());
            recovery.crashAt = recoveryStep;
            bool crashed = false;
            try {
                RecoverUnfinishedUpgrade(recovery);
            } catch (const SimulatedCrash&) {
                crashed = true;
            }
            SCOPED_TRACE("crash at " + files.History().back() + ", then in recovery at " +
                         recovery.History().back());
            ASSERT_NE(StartAgain(installation).outcome, RecoveryResult::NotRestored);
            EXPECT_TRUE(IsOldOrNew(installation.Installed())) << Lines(recovery.History());
            EXPECT_EQ(installation.Work(), Tree{});
            if (!crashed)
                break;
        }
    }
}

// A step of the commit fails, and so does a step of undoing it: the journal
// stays and the next start puts the old installation back.
TEST(UpgradeTransaction, FailedRollbackIsFinishedByTheNextStart)
{
    const int steps = OperationsOfAWholeUpgrade();
    int notRestored = 0;
    for (int step = 0; step < steps; ++step) {
        // The second fault lands 1 to 11 operations after the first, hoping to hit an operation of
        // the undo. Combinations whose outcome is not NotRestored are skipped.
        for (int rollbackStep = step + 1; rollbackStep < step + 12; ++rollbackStep) {
            TestInstallation installation;
            FaultyTreeFiles files(installation.Root());
            files.failAt = {step, rollbackStep};
            UpgradeOutcome outcome = installation.Upgrade(files);
            if (outcome.kind != UpgradeOutcome::NotRestored)
                continue;
            ++notRestored;
            SCOPED_TRACE(Lines(files.History()));
            // NotRestored must name a path and leave a non-empty journal, because the next start
            // relies on the journal to finish the rollback.
            EXPECT_FALSE(outcome.path.empty());
            EXPECT_NE(ReadWholeFile(installation.Root() + "/temp/upgrade.journal"), "");
            ASSERT_EQ(StartAgain(installation).outcome, RecoveryResult::RolledBack);
            EXPECT_EQ(installation.Installed(), OldInstallation());
            EXPECT_EQ(installation.Work(), Tree{});
        }
    }
    // At least one combination must really leave the rollback unfinished, or the loop checked
    // nothing.
    EXPECT_GT(notRestored, 0);
}

TEST(UpgradeTransaction, RecoveryRunsTwiceWithoutHarm)
{
    TestInstallation installation;
    FaultyTreeFiles files(installation.Root());
    // The crash comes three operations after the first rename, in the middle of the commit.
    files.crashAt = OperationsBeforeTheFirstRename() + 3;
    EXPECT_THROW(installation.Upgrade(files), SimulatedCrash);
    // ReadTree on the root includes temp, so the snapshots also cover the journal and the work
    // folders.
    const Tree crashed = ReadTree(installation.Root());
    EXPECT_EQ(StartAgain(installation).outcome, RecoveryResult::RolledBack) << Lines(files.History());
    EXPECT_EQ(installation.Installed(), OldInstallation());
    // The first recovery must change something, and the second must then find nothing to do and
    // leave every byte as it was.
    EXPECT_NE(ReadTree(installation.Root()), crashed);
    const Tree recovered = ReadTree(installation.Root());
    EXPECT_EQ(StartAgain(installation).outcome, RecoveryResult::NothingToDo);
    EXPECT_EQ(ReadTree(installation.Root()), recovered);
}

// Packages that fail before the installation is touched: the staging
// folder is gone and the installation is as it was.
struct RefusedPackage {
    // name becomes the test's name through PrintTo and the name generator below.
    const char* name;
    std::vector<uidriver::ZipEntry> entries;
    // The free space FaultyTreeFiles reports. UINT64_MAX keeps space out of the way for the other
    // cases.
    std::uint64_t freeSpace;
    UpgradeOutcome::Kind kind;
    // The size reported with NoSpace. It stays 0 for refusals of the package.
    std::uint64_t megabytes;
};

void PrintTo(const RefusedPackage& test, std::ostream* out)
{
    *out << test.name;
}

class RefusedPackageTest : public testing::TestWithParam<RefusedPackage> {};

TEST_P(RefusedPackageTest, LeavesTheInstallationAsItWas)
{
    const RefusedPackage& test = GetParam();
    // Each case replaces the example package but starts from the old installation.
    TestInstallation installation(OldInstallation(), uidriver::StoredZip(test.entries));
    FaultyTreeFiles files(installation.Root());
    files.freeSpace = test.freeSpace;
    UpgradeOutcome outcome = installation.Upgrade(files);
    EXPECT_EQ(outcome.kind, test.kind);
    EXPECT_EQ(outcome.megabytes, test.megabytes);
    EXPECT_EQ(installation.Installed(), OldInstallation());
    EXPECT_EQ(installation.Work(), Tree{});
}

std::string Bytes(std::size_t size)
{
    return std::string(size, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Packages, RefusedPackageTest,
    testing::Values(
        RefusedPackage{"under_temp", {{"a.txt", "A"}, {"temp/upgrade.journal", "x"}}, UINT64_MAX,
                       UpgradeOutcome::BrokenPackage, 0},
        RefusedPackage{"temp_folder_other_case", {{"a.txt", "A"}, {"TEMP/", ""}}, UINT64_MAX,
                       UpgradeOutcome::BrokenPackage, 0},
        RefusedPackage{"backslash_under_temp", {{"Temp\\x.zip", "x"}}, UINT64_MAX, UpgradeOutcome::BrokenPackage, 0},
        RefusedPackage{"same_target_twice", {{"bin/App.exe", "A"}, {"b.txt", "B"}, {"BIN\\app.EXE", "C"}},
                       UINT64_MAX, UpgradeOutcome::BrokenPackage, 0},
        RefusedPackage{"refused_name", {{"a.txt", "A"}, {"../outside.txt", "X"}}, UINT64_MAX,
                       UpgradeOutcome::BrokenPackage, 0},
        RefusedPackage{"not_enough_space", {{"a.bin", Bytes(1048576)}, {"b.bin", Bytes(1)}}, 1048576,
                       UpgradeOutcome::NoSpace, 2}),
    [](const testing::TestParamInfo<RefusedPackage>& info) { return std::string(info.param.name); });

TEST(UpgradeTransaction, ExactlyEnoughSpaceIsEnough)
{
    TestInstallation installation(OldInstallation(), uidriver::StoredZip({{"a.bin", Bytes(1048576)}}));
    FaultyTreeFiles files(installation.Root());
    // Free space equal to the package size, 1048576 bytes, must be accepted.
    files.freeSpace = 1048576;
    EXPECT_EQ(installation.Upgrade(files).kind, UpgradeOutcome::Done);
    EXPECT_EQ(ReadWholeFile(installation.Root() + "/a.bin"), Bytes(1048576));
}

TEST(UpgradeTransaction, BrokenEntryWhileStagingLeavesNothingBehind)
{
    // StoredZip does not compress, so the entry's contents appear verbatim in the archive. find
    // hits the first byte of intro.txt's data, and flipping its lowest bit leaves the sizes
    // intact.
    std::string package = uidriver::StoredZip(NewPackage());
    package[package.find("2.1 intro")] ^= 1;  // the CRC no longer matches
    TestInstallation installation(OldInstallation(), package);
    FaultyTreeFiles files(installation.Root());
    EXPECT_EQ(installation.Upgrade(files).kind, UpgradeOutcome::BrokenPackage);
    EXPECT_EQ(installation.Installed(), OldInstallation());
    EXPECT_EQ(installation.Work(), Tree{});
    std::string log = ReadWholeFile(installation.Root() + "/temp/upgrade.log");
    // A broken entry found while staging must be logged with this line and leave nothing changed.
    EXPECT_NE(log.find("解壓失敗，未做任何變更\r\n"), std::string::npos) << log;
}

TEST(UpgradeTransaction, PackageThatIsNoArchiveIsBroken)
{
    // The package is plain text with no zip structure at all.
    TestInstallation installation(OldInstallation(), "<html>404</html>");
    FaultyTreeFiles files(installation.Root());
    EXPECT_EQ(installation.Upgrade(files).kind, UpgradeOutcome::BrokenPackage);
    EXPECT_EQ(installation.Installed(), OldInstallation());
    EXPECT_EQ(installation.Work(), Tree{});
}

// A folder where the package puts a file, or the reverse: refused before
// the first rename.
TEST(UpgradeTransaction, TargetOfTheWrongKindIsRefusedBeforeAnyRename)
{
    // A file where the folder empty/ exists, a folder where the file untouched.txt exists, and a
    // file below that file. Each is reported as RolledBack, not as a broken package.
    for (const char* entry : {"empty", "untouched.txt/", "untouched.txt/inner.txt"}) {
        SCOPED_TRACE(entry);
        TestInstallation installation(OldInstallation(), uidriver::StoredZip({{"a.txt", "A"}, {entry, ""}}));
        FaultyTreeFiles files(installation.Root());
        UpgradeOutcome outcome = installation.Upgrade(files);
        EXPECT_EQ(outcome.kind, UpgradeOutcome::RolledBack);
        EXPECT_EQ(installation.Installed(), OldInstallation());
        EXPECT_EQ(installation.Work(), Tree{});
        // No history line may contain "Move", which proves the check came before any rename.
        for (const std::string& operation : files.History())
            EXPECT_EQ(operation.find("Move"), std::string::npos) << operation;
    }
}

TEST(UpgradeTransaction, StartRemovesWorkFoldersNoJournalNames)
{
    TestInstallation installation;
    // Numbered stage and backup folders are work to remove even with no journal. upgrade-stage-x,
    // which has no number, must be left alone.
    WriteTree(installation.Root(), {{"temp/upgrade-stage-3/a.txt", "a"},
                                    {"temp/upgrade-backup-7/0", "old"},
                                    {"temp/upgrade-stage-x/keep.txt", "not ours"}});
    EXPECT_EQ(StartAgain(installation).outcome, RecoveryResult::NothingToDo);
    EXPECT_EQ(installation.Work(), (Tree{{"upgrade-stage-x/", ""}, {"upgrade-stage-x/keep.txt", "not ours"}}));
    EXPECT_EQ(installation.Installed(), OldInstallation());
}

// The files this process has open.
std::ptrdiff_t OpenFiles()
{
    // Counts the entries of /proc/self/fd. Any descriptor the iteration opens itself is counted in
    // both calls alike, so comparing two counts works.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

// Staging shares the entries between two threads; the progress bar
// belongs to the caller's thread, so only that one reports, never going
// back, up to every entry. Every file it wrote is closed again (an open
// one could not be moved into place on Windows).
TEST(PackageStaging, ReportsOnTheCallingThreadUpToEveryEntry)
{
    std::vector<uidriver::ZipEntry> entries;
    Tree expected;
    // More files than the two threads keep open at once before flushing.
    for (int i = 0; i < 1100; ++i) {
        std::string name = "d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".txt";
        entries.push_back({name, std::string(static_cast<std::size_t>(i % 41) * 97, 'a' + i % 26)});
        // ReadTree also lists the folders, so the three folder entries are expected as well.
        expected["d" + std::to_string(i % 3) + "/"] = "";
        expected[name] = entries.back().bytes;
    }
    ScratchDirectory root;
    WriteWholeFile(root / "package.zip", uidriver::StoredZip(entries));
    CZipArchive archive;
    archive.Open((root / "package.zip").c_str(), CZipArchive::zipOpenReadOnly, 0);

    std::vector<std::uint64_t> reported;
    bool elsewhere = false;
    const std::thread::id caller = std::this_thread::get_id();
    const std::ptrdiff_t openBefore = OpenFiles();
    // Every report must come from the calling thread, with the entry count as its total.
    EXPECT_TRUE(StagePackage(root / "package.zip", archive, root / "stage", [&](std::uint64_t done, std::uint64_t total) {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        EXPECT_EQ(total, entries.size());
        reported.push_back(done);
    }));
    EXPECT_EQ(OpenFiles(), openBefore);
    EXPECT_FALSE(elsewhere);
    ASSERT_FALSE(reported.empty());
    // Reports may repeat a value but never go back, and the last one must equal the entry count.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), entries.size());
    EXPECT_EQ(ReadTree(root / "stage"), expected);
}

TEST(PackageStaging, PackageWithoutEntriesReportsNothing)
{
    ScratchDirectory root;
    WriteWholeFile(root / "package.zip", uidriver::StoredZip({}));
    CZipArchive archive;
    archive.Open((root / "package.zip").c_str(), CZipArchive::zipOpenReadOnly, 0);
    int reports = 0;
    // With no entries, staging still succeeds but never calls the progress callback.
    EXPECT_TRUE(StagePackage(root / "package.zip", archive, root / "stage",
                             [&](std::uint64_t, std::uint64_t) { ++reports; }));
    EXPECT_EQ(reports, 0);
}

}  // namespace
