#include "upgrade_commit.h"

#include "install/upgrade_workspace.h"
#include "work_shares.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace {

std::string ParentOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// What is already in the installation where the package puts things,
// learnt one folder listing at a time. Names compare as Windows compares
// them, and an existing name keeps its spelling, so a rollback puts back
// exactly the name that was there.
class InstalledTree {
public:
    explicit InstalledTree(TreeFiles& files) : m_files(files) {}

    // The folder as it is spelled in the installation, and whether it
    // exists; a new folder is added to `newFolders` with its parents.
    // False when a file is in the way.
    bool ResolveFolder(const std::string& folder, std::vector<std::string>& newFolders, std::string& spelled,
                       std::string& conflict)
    {
        if (folder.empty()) {
            spelled.clear();
            return true;
        }
        auto known = m_folders.find(PathKey(folder));
        if (known != m_folders.end()) {
            spelled = known->second.spelled;
            return true;
        }
        std::string parent;
        if (!ResolveFolder(ParentOf(folder), newFolders, parent, conflict))
            return false;
        Folder resolved;
        TreeEntry existing;
        if (!Find(parent, NameOf(folder), existing)) {
            conflict = parent;
            return false;
        }
        resolved.spelled = Join(parent, existing.kind == FileKind::Missing ? NameOf(folder) : existing.name);
        if (existing.kind == FileKind::File) {
            conflict = resolved.spelled;
            return false;
        }
        resolved.isNew = existing.kind == FileKind::Missing;
        if (resolved.isNew)
            newFolders.push_back(resolved.spelled);
        m_folders[PathKey(folder)] = resolved;
        spelled = resolved.spelled;
        return true;
    }

    // The entry named `name` in the (resolved) folder, of kind Missing when
    // there is none; false when the folder cannot be listed, since a guess
    // could take an old folder for a new one.
    bool Find(const std::string& folder, const std::string& name, TreeEntry& found)
    {
        found = TreeEntry{name, FileKind::Missing};
        auto known = m_folders.find(PathKey(folder));
        if (known != m_folders.end() && known->second.isNew)
            return true;
        auto listing = m_listings.find(PathKey(folder));
        if (listing == m_listings.end()) {
            std::vector<TreeEntry> entries;
            if (!m_files.List(folder, entries))
                return false;
            std::map<std::string, TreeEntry>& byKey = m_listings[PathKey(folder)];
            for (const TreeEntry& entry : entries)
                byKey.emplace(PathKey(entry.name), entry);
            listing = m_listings.find(PathKey(folder));
        }
        auto entry = listing->second.find(PathKey(name));
        if (entry != listing->second.end())
            found = entry->second;
        return true;
    }

private:
    struct Folder {
        std::string spelled;
        bool isNew = false;
    };

    TreeFiles& m_files;
    std::map<std::string, Folder> m_folders;
    std::map<std::string, std::map<std::string, TreeEntry>> m_listings;
};

// The journal of the plan: targets spelled as they are in the installation.
// False, with the path, when a target is in the way of what the package
// puts there (a folder for a file, a file for a folder).
bool MakeJournal(TreeFiles& files, const UpgradePlan& plan, UpgradeJournal& journal, std::vector<bool>& existed,
                 std::string& conflict)
{
    InstalledTree tree(files);
    std::string spelled;
    for (const std::string& folder : plan.folders) {
        if (!tree.ResolveFolder(folder, journal.newFolders, spelled, conflict))
            return false;
    }
    for (const std::string& file : plan.files) {
        std::string parent;
        if (!tree.ResolveFolder(ParentOf(file), journal.newFolders, parent, conflict))
            return false;
        TreeEntry existing;
        if (!tree.Find(parent, NameOf(file), existing)) {
            conflict = file;
            return false;
        }
        std::string target = Join(parent, existing.kind == FileKind::Missing ? NameOf(file) : existing.name);
        if (existing.kind == FileKind::Directory) {
            conflict = target;
            return false;
        }
        existed.push_back(existing.kind == FileKind::File);
        journal.files.push_back({target, file});
    }
    return true;
}

// Puts every staged file in place, an existing target moved aside first;
// the index of a file that could not be replaced, or the number of files.
// Each file is on its own (recovery judges it by where its copies are), so
// several threads may share them; after a failure the others stop at their
// next file.
std::size_t ReplaceFiles(TreeFiles& files, const UpgradeJournal& journal, const std::vector<bool>& existed)
{
    const std::size_t count = journal.files.size();
    const std::size_t threads = std::max<std::size_t>(1, std::min(files.MoveThreads(), count));
    std::atomic<std::size_t> failed(count);
    RunShares(threads, [&](std::size_t share) {
        try {
            for (std::size_t i = share; i < count && failed == count; i += threads) {
                const std::string& target = journal.files[i].target;
                if ((existed[i] && !files.Move(target, BackupPath(journal, i))) ||
                    !files.Move(StagedPath(journal, i), target))
                    failed = i;
            }
        } catch (...) {
            failed = share;
            throw;
        }
    });
    return failed;
}

CommitResult Undo(TreeFiles& files, const UpgradeJournal& journal, std::size_t foldersMade,
                  const std::string& failedPath)
{
    CommitResult result;
    result.failedPath = failedPath;
    if (RollBackCommit(files, journal, result.unrestoredPath, foldersMade)) {
        result.outcome = CommitResult::RolledBack;
        RemoveRolledBackWork(files, journal);
    } else {
        result.outcome = CommitResult::NotRestored;
    }
    return result;
}

// Before any step: nothing to undo, only the work folders to remove.
CommitResult Refuse(TreeFiles& files, const UpgradeJournal& journal, const std::string& failedPath)
{
    RemoveTree(files, journal.stageFolder);
    if (!journal.backupFolder.empty())
        files.RemoveFolder(journal.backupFolder);
    CommitResult result;
    result.outcome = CommitResult::RolledBack;
    result.failedPath = failedPath;
    return result;
}

}  // namespace

CommitResult CommitStagedPackage(TreeFiles& files, const UpgradePlan& plan, const std::string& stageFolder)
{
    UpgradeJournal journal;
    journal.stageFolder = stageFolder;
    std::vector<bool> existed;
    std::string failed;
    if (!MakeFreshFolder(files, kBackupFolderPrefix, journal.backupFolder))
        return Refuse(files, journal, kUpgradeTempFolder);
    if (!MakeJournal(files, plan, journal, existed, failed))
        return Refuse(files, journal, failed);

    // The journal is on the disk before the first rename, as the staged
    // data already is. The renames themselves are not flushed one by one;
    // recovery finds out from where the files are how far they got.
    if (files.Kind(kUpgradeJournalPath) != FileKind::Missing ||
        !files.WriteDurably(kUpgradeJournalPath, FormatJournal(journal)))
        return Refuse(files, journal, kUpgradeJournalPath);

    const std::size_t allFolders = journal.newFolders.size();
    for (std::size_t i = 0; i < allFolders; ++i) {
        if (!files.MakeDirectory(journal.newFolders[i]))
            return Undo(files, journal, i, journal.newFolders[i]);
    }
    std::string shard;
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        if (existed[i] && shard != BackupShard(journal, i)) {
            shard = BackupShard(journal, i);
            if (!files.MakeDirectory(shard))
                return Undo(files, journal, allFolders, journal.files[i].target);
        }
    }
    const std::size_t unreplaced = ReplaceFiles(files, journal, existed);
    if (unreplaced < journal.files.size())
        return Undo(files, journal, allFolders, journal.files[unreplaced].target);
    if (!files.Append(kUpgradeJournalPath, CommittedRecord(), true))
        return Undo(files, journal, allFolders, kUpgradeJournalPath);

    // From here on the new installation stands; what is left in the temp
    // folder is only work to remove, which a later start also does.
    files.RemoveFile(kUpgradeJournalPath);
    CommitResult result;
    result.workFolders = {journal.backupFolder, journal.stageFolder};
    for (std::size_t i = 0; i < journal.files.size(); ++i)
        (existed[i] ? result.replaced : result.added).push_back(journal.files[i]);
    return result;
}

bool RollBackCommit(TreeFiles& files, const UpgradeJournal& journal, std::string& unrestoredPath,
                    std::size_t foldersMade)
{
    for (std::size_t i = journal.files.size(); i-- > 0;) {
        const std::string& target = journal.files[i].target;
        const std::string staged = StagedPath(journal, i);
        const std::string backup = BackupPath(journal, i);
        // The new file is in place once its staged copy has gone: back it goes.
        if (files.Kind(staged) == FileKind::Missing && files.Kind(target) == FileKind::File &&
            !files.Move(target, staged)) {
            unrestoredPath = target;
            return false;
        }
        // An old file moved aside returns to its name.
        if (files.Kind(backup) == FileKind::File && !files.Move(backup, target)) {
            unrestoredPath = target;
            return false;
        }
    }
    for (std::size_t i = std::min(foldersMade, journal.newFolders.size()); i-- > 0;) {
        const std::string& folder = journal.newFolders[i];
        if (files.Kind(folder) == FileKind::Directory && !files.RemoveFolder(folder)) {
            unrestoredPath = folder;
            return false;
        }
    }
    return true;
}

void RemoveRolledBackWork(TreeFiles& files, const UpgradeJournal& journal)
{
    if (!files.RemoveFile(kUpgradeJournalPath))
        return;
    RemoveTree(files, journal.stageFolder);
    RemoveTree(files, journal.backupFolder);
}

void RemoveCommittedWork(TreeFiles& files, const UpgradeJournal& journal)
{
    RemoveTree(files, journal.backupFolder);
    RemoveTree(files, journal.stageFolder);
    files.RemoveFile(kUpgradeJournalPath);
}
