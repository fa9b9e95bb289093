// Where an upgrade keeps its work under the installation's temp folder (the
// staging and backup folders, the journal, the log), and how they are made
// fresh and removed.
#pragma once

#include "platform/files/tree_files.h"

#include <string>

extern const char kUpgradeTempFolder[];    // "temp"
extern const char kUpgradeJournalPath[];   // "temp/upgrade.journal"
extern const char kUpgradeLogPath[];       // "temp/upgrade.log"
extern const char kStageFolderPrefix[];    // "temp/upgrade-stage-", then a number
extern const char kBackupFolderPrefix[];   // "temp/upgrade-backup-", then a number

// Makes a folder `prefix` + number that did not exist before; false when
// none can be made.
bool MakeFreshFolder(TreeFiles& files, const std::string& prefix, std::string& folder);

// Whether `folder` is `prefix` followed by a number, as MakeFreshFolder names it.
bool IsWorkFolderName(const std::string& folder, const std::string& prefix);

// Removes a folder with everything in it (read-only files too); false when
// anything stays.
bool RemoveTree(TreeFiles& files, const std::string& folder);

// Removes staging and backup folders that no journal names any more (left
// by a crash before the journal was written, or a backup that was still in
// use, such as the running wizard's own file). Whatever is in use stays.
void RemoveUpgradeLeftovers(TreeFiles& files);

// Whether a relative path lies in the temp folder (compared as Windows does,
// whatever the case).
bool IsUnderTempFolder(const std::string& path);

// A path in the form Windows compares names: ASCII letters in upper case.
std::string PathKey(const std::string& path);
