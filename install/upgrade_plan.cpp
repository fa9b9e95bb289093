#include "upgrade_plan.h"

#include "install/upgrade_workspace.h"
#include "zip_entry_path.h"

#include <set>

bool MakeUpgradePlan(const std::vector<PackageEntry>& entries, UpgradePlan& plan)
{
    plan = UpgradePlan();
    std::set<std::string> targets;
    for (const PackageEntry& entry : entries) {
        ZipEntryPath path;
        if (!MakeZipEntryPath(entry.name, path))
            return false;
        // "./" names the installation folder itself: nothing to place.
        if (!path.relative.empty()) {
            if (IsUnderTempFolder(path.relative) || !targets.insert(PathKey(path.relative)).second)
                return false;
            (path.isDirectory ? plan.folders : plan.files).push_back(path.relative);
        }
        // Declared sizes come from the archive: a sum that wraps is refused
        // like any other impossible declaration.
        if (entry.size > UINT64_MAX - plan.totalSize)
            return false;
        plan.totalSize += entry.size;
    }
    return true;
}

std::uint64_t MegabytesFor(std::uint64_t bytes)
{
    const std::uint64_t megabyte = 1048576;
    return bytes / megabyte + (bytes % megabyte != 0);
}
