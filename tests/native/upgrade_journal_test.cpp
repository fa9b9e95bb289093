// The journal as input: checksums, paths checked again, and a damaged
// journal that stops recovery before anything moves.
#include "install/upgrade_journal.h"
#include "install/upgrade_recovery.h"
#include "upgrade_test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Two new folders and two files. One file's target has a non-ASCII name with a space, and one
// staged name differs in case from its target, so the round trip shows that each field is kept as
// written.
UpgradeJournal Example()
{
    UpgradeJournal journal;
    journal.stageFolder = "temp/upgrade-stage-2";
    journal.backupFolder = "temp/upgrade-backup-1";
    journal.newFolders = {"docs", "docs/manual"};
    journal.files = {{"readme.txt", "README.TXT"}, {"docs/manual/說明 1.txt", "docs/manual/說明 1.txt"}};
    return journal;
}

TEST(UpgradeJournal, ReadsBackWhatItWrote)
{
    for (bool committed : {false, true}) {
        // The committed mark is a separate record appended after the plan. The journal must parse
        // both with and without it.
        std::string text = FormatJournal(Example()) + (committed ? CommittedRecord() : "");
        UpgradeJournal read;
        ASSERT_TRUE(ParseJournal(text, read)) << text;
        EXPECT_EQ(read.stageFolder, "temp/upgrade-stage-2");
        EXPECT_EQ(read.backupFolder, "temp/upgrade-backup-1");
        EXPECT_EQ(read.newFolders, Example().newFolders);
        ASSERT_EQ(read.files.size(), 2u);
        EXPECT_EQ(read.files[1].target, "docs/manual/說明 1.txt");
        EXPECT_EQ(read.files[0].staged, "README.TXT");
        EXPECT_EQ(read.committed, committed);
        // Backups go into numbered subfolders: index 1 lands under subfolder 0 and index 300 under
        // subfolder 1.
        EXPECT_EQ(BackupPath(read, 1), "temp/upgrade-backup-1/0/1");
        EXPECT_EQ(BackupPath(read, 300), "temp/upgrade-backup-1/1/300");
        EXPECT_EQ(StagedPath(read, 0), "temp/upgrade-stage-2/README.TXT");
    }
}

TEST(UpgradeJournal, CommittedMarkCutShortLeavesItUncommitted)
{
    const std::string mark = CommittedRecord();
    // Every proper prefix of the mark, as a cut-short write would leave it, still parses but must
    // not count as committed.
    for (std::size_t length = 1; length < mark.size(); ++length) {
        UpgradeJournal read;
        ASSERT_TRUE(ParseJournal(FormatJournal(Example()) + mark.substr(0, length), read)) << length;
        EXPECT_FALSE(read.committed);
    }
}

// A record as the journal writes it, with a checksum that matches.
std::string Record(const std::string& body)
{
    char checksum[9];
    // The checksum covers the body alone. It is the zlib CRC-32 as eight lowercase, zero-padded
    // hex digits, then one space, the body and a newline.
    std::snprintf(checksum, sizeof checksum, "%08lx",
                  static_cast<unsigned long>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                   static_cast<uInt>(body.size()))));
    return std::string(checksum) + " " + body + "\n";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // end lies one past the newline, so each line keeps its '\n' and joining the lines
        // rebuilds the text byte for byte.
        std::size_t end = text.find('\n', start) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The example's records with `line` replaced by `replacement`.
std::string Edited(std::size_t line, const std::string& replacement)
{
    std::vector<std::string> lines = Lines(FormatJournal(Example()));
    // at() throws for a line past the last record, so a case that names a missing record fails
    // loudly.
    lines.at(line) = replacement;
    std::string text;
    for (const std::string& record : lines)
        text += record;
    return text;
}

std::string WithFile(const std::string& target, const std::string& staged = "x")
{
    UpgradeJournal journal = Example();
    journal.files.push_back({target, staged});
    return FormatJournal(journal);
}

std::string Flipped(std::string text, std::size_t at)
{
    // Toggling bit 0x20 changes one byte and keeps the length, so only the checksum can reveal the
    // change.
    text[at] ^= 0x20;
    return text;
}

struct DamagedCase {
    const char* name;
    std::string text;
};

void PrintTo(const DamagedCase& test, std::ostream* out)
{
    *out << test.name;
}

class DamagedJournalTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedJournalTest, IsRefused)
{
    UpgradeJournal read;
    EXPECT_FALSE(ParseJournal(GetParam().text, read));
}

// The stage record is the second line and the end record the eighth.
// ExampleHasTheRecordsTheCasesEdit checks both, so the Edited cases hit the records they mean to.
const std::size_t kStageLine = 1;
const std::size_t kEndLine = 7;

// Each case damages the example in one way. It may change a byte, drop or alter a record, or make
// the end count disagree. It may add an unknown record, or name a path that leaves the
// installation, uses backslashes or falls under temp. It may also put any record after the
// committed mark.
INSTANTIATE_TEST_SUITE_P(
    Journals, DamagedJournalTest,
    testing::Values(
        DamagedCase{"empty", ""},
        DamagedCase{"byte_changed_in_a_path", Flipped(FormatJournal(Example()), FormatJournal(Example()).find("readme"))},
        DamagedCase{"byte_changed_in_a_checksum", Flipped(FormatJournal(Example()), 0)},
        DamagedCase{"record_missing", Edited(kStageLine, "")},
        DamagedCase{"no_end", Edited(kEndLine, "")},
        DamagedCase{"end_with_another_count", Edited(kEndLine, Record("end\t3"))},
        DamagedCase{"cut_short_in_the_plan", FormatJournal(Example()).substr(0, 60)},
        DamagedCase{"stage_folder_elsewhere", Edited(kStageLine, Record("stage\ttemp/../../x"))},
        DamagedCase{"unknown_record", Edited(kEndLine, Record("delete\tbin/app.exe") + Record("end\t4"))},
        DamagedCase{"parent_path", WithFile("../../x")},
        DamagedCase{"parent_path_backslashes", WithFile("..\\..\\x")},
        DamagedCase{"absolute_path", WithFile("/etc/passwd")},
        DamagedCase{"drive_path", WithFile("C:\\Windows\\x.dll")},
        DamagedCase{"backslash_form", WithFile("docs\\x.txt")},
        DamagedCase{"under_temp", WithFile("temp/upgrade.log")},
        DamagedCase{"staged_outside", WithFile("x", "../../x")},
        DamagedCase{"record_after_committed", FormatJournal(Example()) + CommittedRecord() + CommittedRecord()}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(UpgradeJournal, ExampleHasTheRecordsTheCasesEdit)
{
    std::vector<std::string> lines = Lines(FormatJournal(Example()));
    ASSERT_EQ(lines.size(), kEndLine + 1);
    EXPECT_EQ(lines[kStageLine], Record("stage\ttemp/upgrade-stage-2"));
    // The end record carries 4, the two new folders plus the two files, and end_with_another_count
    // contradicts it with 3.
    EXPECT_EQ(lines[kEndLine], Record("end\t4"));
}

// A damaged journal stops recovery before anything moves, and stays.
TEST(UpgradeJournal, DamagedJournalMovesNothing)
{
    TestInstallation installation;
    FaultyTreeFiles files(installation.Root());
    // The crash comes a few operations past the first rename. The assertion below confirms that
    // the journal is already on disk by then.
    files.crashAt = OperationsBeforeTheFirstRename() + 3;
    EXPECT_THROW(installation.Upgrade(files), SimulatedCrash);
    const std::string journalPath = installation.Root() + "/temp/upgrade.journal";
    std::string journal = ReadWholeFile(journalPath);
    ASSERT_NE(journal, "") << "the crash came before the journal";
    // Corrupts one byte inside a recorded path, so its checksum no longer matches.
    WriteWholeFile(journalPath, Flipped(journal, journal.find("bin/app.exe")));
    // A snapshot of the half-upgraded tree, which recovery must leave exactly as it is.
    const Tree crashed = ReadTree(installation.Root());

    FaultyTreeFiles recovery(installation.Root());
    RecoveryResult result = RecoverUnfinishedUpgrade(recovery);
    EXPECT_EQ(result.outcome, RecoveryResult::NotRestored);
    // The result names the journal as what stopped recovery.
    EXPECT_EQ(result.path, "temp/upgrade.journal");
    EXPECT_EQ(ReadTree(installation.Root()), crashed);
}

}  // namespace
