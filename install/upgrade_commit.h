// Puts a staged package in place as one transaction: every target replaced
// by rename (the old file moved aside first), or, when any step fails, every
// step undone so that the installation is exactly as it was.
#pragma once

#include "install/upgrade_journal.h"
#include "install/upgrade_plan.h"
#include "platform/files/tree_files.h"

#include <cstdint>
#include <string>
#include <vector>

struct CommitResult {
    enum Outcome {
        Committed,
        RolledBack,   // a step failed at failedPath; the installation is as before
        NotRestored,  // and undoing it failed at unrestoredPath; the journal stays
    };
    Outcome outcome = Committed;
    std::string failedPath;
    std::string unrestoredPath;
    std::vector<JournalFile> replaced;  // targets that existed before (for the log)
    std::vector<JournalFile> added;
    // Once committed: the work folders left for the caller to remove (the
    // old files and the emptied staging folder).
    std::vector<std::string> workFolders;
};

// Commits the package staged in `stageFolder` (a work folder of the temp
// folder, its files already forced to the disk) according to `plan`. Rolled
// back, the staging folder is gone unless the journal stays; committed, the
// journal is gone and the work folders are the caller's to remove.
CommitResult CommitStagedPackage(TreeFiles& files, const UpgradePlan& plan, const std::string& stageFolder);

// Undoes what the journal's commit did, judging by where the files are, so
// that it may run after a crash at any point, and again after itself. Of
// the journal's new folders, the first `foldersMade` are removed (all of
// them after a crash, when nobody knows). False, with the path, when a file
// or folder cannot be put back.
bool RollBackCommit(TreeFiles& files, const UpgradeJournal& journal, std::string& unrestoredPath,
                    std::size_t foldersMade = SIZE_MAX);

// Removes the journal (first, so no later recovery sees a half-removed
// staging folder) and then the work folders it names.
void RemoveRolledBackWork(TreeFiles& files, const UpgradeJournal& journal);

// Removes the backups, the staging folder and then the journal of a
// committed upgrade. A backup still in use stays for a later start.
void RemoveCommittedWork(TreeFiles& files, const UpgradeJournal& journal);
