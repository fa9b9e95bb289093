/*
 * Names the upgrade's work places under the installation's temp folder and makes and removes them.
 * MakeFreshFolder and IsWorkFolderName share one naming rule, prefix plus decimal number, so
 * RemoveUpgradeLeftovers can find exactly the folders a commit could have made. PathKey gives
 * paths the case-blind form used whenever two names are compared.
 */
#include "upgrade_workspace.h"

#include <vector>

const char kUpgradeTempFolder[] = "temp";
const char kUpgradeJournalPath[] = "temp/upgrade.journal";
const char kUpgradeLogPath[] = "temp/upgrade.log";
const char kStageFolderPrefix[] = "temp/upgrade-stage-";
const char kBackupFolderPrefix[] = "temp/upgrade-backup-";

namespace {

// Caps the search so that a temp folder crowded with numbered names fails instead of looping on.
const int kMaxFreshFolderAttempts = 1000;

}  // namespace

bool MakeFreshFolder(TreeFiles& files, const std::string& prefix, std::string& folder)
{
    if (files.Kind(kUpgradeTempFolder) == FileKind::Missing)
        files.MakeDirectory(kUpgradeTempFolder);
    // A folder that already exists is never taken over: with upgrade-stage-1 and upgrade-stage-2
    // present, the result is "temp/upgrade-stage-3".
    for (int number = 1; number <= kMaxFreshFolderAttempts; ++number) {
        folder = prefix + std::to_string(number);
        if (files.Kind(folder) == FileKind::Missing && files.MakeDirectory(folder))
            return true;
    }
    return false;
}

bool IsWorkFolderName(const std::string& folder, const std::string& prefix)
{
    // One to nine digits after the prefix: "temp/upgrade-stage-12" passes, while
    // "temp/upgrade-stage-" and "temp/upgrade-stage-12a" fail.
    if (folder.size() <= prefix.size() || folder.size() > prefix.size() + 9 ||
        folder.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < folder.size(); ++i) {
        if (folder[i] < '0' || folder[i] > '9')
            return false;
    }
    return true;
}

bool RemoveTree(TreeFiles& files, const std::string& folder)
{
    std::vector<TreeEntry> entries;
    // A failed listing or removal makes the result false without stopping the rest, so as much as
    // possible is removed.
    bool removed = files.List(folder, entries);
    for (const TreeEntry& entry : entries) {
        std::string path = folder + "/" + entry.name;
        if (entry.kind == FileKind::Directory)
            removed = RemoveTree(files, path) && removed;
        else
            removed = files.RemoveFile(path) && removed;
    }
    // The folder itself goes last, once its contents are gone.
    return files.RemoveFolder(folder) && removed;
}

void RemoveUpgradeLeftovers(TreeFiles& files)
{
    std::vector<TreeEntry> entries;
    if (!files.List(kUpgradeTempFolder, entries))
        return;
    for (const TreeEntry& entry : entries) {
        std::string path = std::string(kUpgradeTempFolder) + "/" + entry.name;
        // Only directories named as MakeFreshFolder names them are removed; the journal, the log
        // and anything else in temp stay.
        if (entry.kind == FileKind::Directory &&
            (IsWorkFolderName(path, kStageFolderPrefix) || IsWorkFolderName(path, kBackupFolderPrefix)))
            RemoveTree(files, path);
    }
}

bool IsUnderTempFolder(const std::string& path)
{
    // Only the first component counts, and a path without '/' is compared whole: "Temp" and
    // "TEMP/x" both match, "temps/x" does not.
    std::string first = PathKey(path.substr(0, path.find('/')));
    return first == PathKey(kUpgradeTempFolder);
}

std::string PathKey(const std::string& path)
{
    std::string key = path;
    for (char& c : key) {
        // Only ASCII letters change; bytes of multibyte names stay as they are.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}
