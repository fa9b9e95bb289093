// The journal of a commit: the whole plan, written and forced to the disk
// once before the first rename, and marked committed after the last. It is
// read back as untrusted input: every record carries a checksum and every
// path is checked again before use.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct JournalFile {
    std::string target;  // in the installation folder, as it is spelled there
    std::string staged;  // in the staging folder, as the package spells it
};

struct UpgradeJournal {
    std::string stageFolder;   // kStageFolderPrefix + number
    std::string backupFolder;  // kBackupFolderPrefix + number
    std::vector<std::string> newFolders;  // made by the commit, parents first
    std::vector<JournalFile> files;       // replaced or added, in this order
    bool committed = false;
};

// Backups are spread over folders of this many, since making a new name
// costs time in proportion to the folder's size on some file systems.
const std::size_t kBackupsPerShard = 256;

// Where file `index` of the journal is staged, the folder its old version is
// moved aside into, and the old version's name there.
std::string StagedPath(const UpgradeJournal& journal, std::size_t index);
std::string BackupShard(const UpgradeJournal& journal, std::size_t index);
std::string BackupPath(const UpgradeJournal& journal, std::size_t index);

// The plan as journal text (not committed).
std::string FormatJournal(const UpgradeJournal& journal);
// The record appended once the last step is done.
std::string CommittedRecord();

// False when a record is damaged or unknown or a path is not one the commit
// could have written. A last record cut short (a crash while marking the
// journal committed) leaves it uncommitted.
bool ParseJournal(const std::string& text, UpgradeJournal& journal);
