/*
 * Turns a package into an upgrade outcome and a log. UpgradeFromPackage opens the zip and builds a
 * plan from every entry's name and size. Staged then checks free space, extracts into a fresh
 * staging folder and commits. Whichever path ends it, the log is written once at the end, and the
 * kind stays Done unless a failure sets it.
 */
#include "package_upgrade.h"

#include "install/package_staging.h"
#include "install/upgrade_commit.h"
#include "install/upgrade_log.h"
#include "install/upgrade_plan.h"
#include "install/upgrade_workspace.h"
#include "zip_archive.h"

#include <vector>

namespace {

bool ReadPlan(CZipArchive& archive, UpgradePlan& plan)
{
    std::vector<PackageEntry> entries(static_cast<std::size_t>(archive.GetNoEntries()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // One unreadable entry fails the whole plan, which the caller reports as a broken package.
        if (!archive.GetEntryInfo(static_cast<DWORD>(i), entries[i].name, entries[i].size))
            return false;
    }
    return MakeUpgradePlan(entries, plan);
}

UpgradeOutcome Staged(TreeFiles& files, const std::string& packagePath, CZipArchive& archive,
                      const UpgradePlan& plan, UpgradeLog& log, const StagingProgress& progress)
{
    UpgradeOutcome outcome;
    std::uint64_t freeBytes = 0;
    // When free space cannot be read, the check is skipped and staging goes ahead.
    if (files.FreeSpace(freeBytes) && plan.totalSize > freeBytes) {
        outcome.kind = UpgradeOutcome::NoSpace;
        outcome.megabytes = MegabytesFor(plan.totalSize);
        log.Add("磁碟空間不足，升級需要 " + std::to_string(outcome.megabytes) + " MB，未做任何變更");
        return outcome;
    }
    std::string stageFolder;
    if (!MakeFreshFolder(files, kStageFolderPrefix, stageFolder) ||
        !StagePackage(packagePath, archive, files.FullPath(stageFolder), progress)) {
        // The staging folder is removed only once MakeFreshFolder has named it.
        if (!stageFolder.empty())
            RemoveTree(files, stageFolder);
        outcome.kind = UpgradeOutcome::BrokenPackage;
        log.Add("解壓失敗，未做任何變更");
        return outcome;
    }

    CommitResult commit = CommitStagedPackage(files, plan, stageFolder);
    switch (commit.outcome) {
    case CommitResult::Committed:
        for (const JournalFile& file : commit.added)
            log.Add("新增 " + DisplayPath(file.target));
        for (const JournalFile& file : commit.replaced)
            log.Add("替換 " + DisplayPath(file.target));
        log.Add("升級完成");
        // The kind stays Done, and the work folders pass to the caller for RemoveUpgradeWork.
        outcome.workFolders = commit.workFolders;
        break;
    case CommitResult::RolledBack:
        outcome.kind = UpgradeOutcome::RolledBack;
        outcome.path = commit.failedPath;
        log.Add("無法替換 " + DisplayPath(commit.failedPath) + "，已還原原有檔案");
        break;
    case CommitResult::NotRestored:
        outcome.kind = UpgradeOutcome::NotRestored;
        // The outcome names the path left unrestored, while the log names both it and the one that
        // failed.
        outcome.path = commit.unrestoredPath;
        log.Add("無法替換 " + DisplayPath(commit.failedPath) + "，也無法還原 " +
                DisplayPath(commit.unrestoredPath) + "，下次啟動時再還原");
        break;
    }
    return outcome;
}

}  // namespace

UpgradeOutcome UpgradeFromPackage(TreeFiles& files, const std::string& packagePath, const std::string& offer,
                                  const StagingProgress& progress)
{
    UpgradeLog log;
    log.Add("開始升級 " + offer);
    UpgradeOutcome outcome;
    CZipArchive archive;
    UpgradePlan plan;
    bool opened = true;
    try {
        // Only a CZipException from opening is turned into a broken package here.
        archive.Open(packagePath.c_str(), CZipArchive::zipOpenReadOnly, 0);
    } catch (const CZipException&) {
        opened = false;
    }
    if (opened && ReadPlan(archive, plan)) {
        outcome = Staged(files, packagePath, archive, plan, log, progress);
    } else {
        outcome.kind = UpgradeOutcome::BrokenPackage;
        log.Add("解壓失敗，未做任何變更");
    }
    log.Write(files);
    return outcome;
}

void RemoveUpgradeWork(TreeFiles& files, const UpgradeOutcome& outcome)
{
    // Outcomes other than Done carry no work folders, so for them nothing is removed.
    for (const std::string& folder : outcome.workFolders)
        RemoveTree(files, folder);
}
