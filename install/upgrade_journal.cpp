/*
 * Writes and reads the commit journal. Each record is one line: eight hex digits of CRC-32, a
 * space, then tab-separated fields. The required order is header, stage folder, backup folder, new
 * folders, files, an end record with the step count, and optionally a committed record appended
 * later. ParseJournal walks this order as a state machine and rejects any line out of place, any
 * line with a bad checksum, and any path the commit could not have written.
 */
#include "upgrade_journal.h"

#include "install/upgrade_workspace.h"
#include "zip_entry_path.h"

#include <cstdio>
#include <zlib.h>

namespace {

const char kHeader[] = "kelvarin-upgrade-journal 2";
const char kStage[] = "stage";
const char kBackup[] = "backup";
const char kFolder[] = "folder";
const char kFile[] = "file";
const char kEnd[] = "end";
const char kCommitted[] = "committed";

std::string Checksum(const std::string& body)
{
    // The CRC starts from zlib's initial value and is printed as eight lowercase hex digits, which
    // matches the width ReadRecord expects.
    uLong crc = crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), body.size());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    return hex;
}

// One line: the checksum of the fields, then the fields, tab-separated.
std::string Record(const std::vector<std::string>& fields)
{
    std::string body;
    for (const std::string& field : fields)
        body += (body.empty() ? "" : "\t") + field;
    // The checksum covers only the body, not the separating space or the newline.
    return Checksum(body) + " " + body + "\n";
}

// A path the commit could have written: one the zip layer accepts for a
// file, in its own normal form, outside the temp folder.
bool IsInstallationPath(const std::string& path)
{
    ZipEntryPath checked;
    // Requiring the normalized form to equal the text rejects any spelling the zip layer would
    // have rewritten.
    return MakeZipEntryPath(path, checked) && !checked.isDirectory && checked.relative == path &&
           !IsUnderTempFolder(path);
}

// Splits a checked line's body into tab-separated fields; false when the
// checksum does not match.
bool ReadRecord(const std::string& line, std::vector<std::string>& fields)
{
    // Needs eight checksum digits, a space, and a body of at least one character.
    if (line.size() < 10 || line[8] != ' ')
        return false;
    std::string body = line.substr(9);
    if (line.compare(0, 8, Checksum(body)) != 0)
        return false;
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = body.find('\t', start);
        // Consecutive tabs give empty fields. There is always at least one field, which is what
        // lets Is read fields[0].
        fields.push_back(body.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return true;
        start = tab + 1;
    }
}

bool Is(const std::vector<std::string>& fields, const char* tag, std::size_t count)
{
    return fields[0] == tag && fields.size() == count;
}

}  // namespace

std::string StagedPath(const UpgradeJournal& journal, std::size_t index)
{
    return journal.stageFolder + "/" + journal.files[index].staged;
}

std::string BackupShard(const UpgradeJournal& journal, std::size_t index)
{
    // File i is backed up in shard i / kBackupsPerShard under its own index, so backup names never
    // collide.
    return journal.backupFolder + "/" + std::to_string(index / kBackupsPerShard);
}

std::string BackupPath(const UpgradeJournal& journal, std::size_t index)
{
    return BackupShard(journal, index) + "/" + std::to_string(index);
}

std::string FormatJournal(const UpgradeJournal& journal)
{
    std::string text = Record({kHeader});
    text += Record({kStage, journal.stageFolder});
    text += Record({kBackup, journal.backupFolder});
    for (const std::string& folder : journal.newFolders)
        text += Record({kFolder, folder});
    for (const JournalFile& file : journal.files)
        text += Record({kFile, file.target, file.staged});
    // The count lets the parser notice a whole record that was lost, which a per-line checksum
    // alone would not catch.
    text += Record({kEnd, std::to_string(journal.newFolders.size() + journal.files.size())});
    return text;
}

std::string CommittedRecord()
{
    return Record({kCommitted});
}

bool ParseJournal(const std::string& text, UpgradeJournal& journal)
{
    // Starts empty. On failure, the journal may hold the records read so far.
    journal = UpgradeJournal();
    enum { Header, Stage, Backup, Steps, Ended, Committed } expect = Header;
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            // Only the committed mark can be cut short: the plan itself is
            // written under another name and renamed when complete.
            return expect == Ended;
        }
        std::string line = text.substr(start, newline - start);
        start = newline + 1;
        if (!ReadRecord(line, fields))
            return false;
        switch (expect) {
        case Header:
            if (!Is(fields, kHeader, 1))
                return false;
            expect = Stage;
            break;
        case Stage:
            if (!Is(fields, kStage, 2) || !IsWorkFolderName(fields[1], kStageFolderPrefix))
                return false;
            journal.stageFolder = fields[1];
            expect = Backup;
            break;
        case Backup:
            if (!Is(fields, kBackup, 2) || !IsWorkFolderName(fields[1], kBackupFolderPrefix))
                return false;
            journal.backupFolder = fields[1];
            expect = Steps;
            break;
        case Steps:
            // Folder records are accepted only before the first file record.
            if (Is(fields, kFolder, 2) && journal.files.empty() && IsInstallationPath(fields[1])) {
                journal.newFolders.push_back(fields[1]);
            } else if (Is(fields, kFile, 3) && IsInstallationPath(fields[1]) && IsInstallationPath(fields[2])) {
                journal.files.push_back({fields[1], fields[2]});
            } else if (Is(fields, kEnd, 2) &&
                       fields[1] == std::to_string(journal.newFolders.size() + journal.files.size())) {
                expect = Ended;
            } else {
                return false;
            }
            break;
        // After the end record, only the committed mark may follow.
        case Ended:
            if (!Is(fields, kCommitted, 1))
                return false;
            journal.committed = true;
            expect = Committed;
            break;
        case Committed:
            // Any record after the committed mark makes the journal invalid.
            return false;
        }
    }
    // Text that stops before the end record, including empty text, is rejected.
    return expect == Ended || expect == Committed;
}
