// An upgrade from a downloaded package, all or nothing: the package is
// checked and staged in the temp folder, then committed as one transaction;
// any failure leaves the installation as it was.
#pragma once

#include "install/package_staging.h"
#include "platform/files/tree_files.h"

#include <cstdint>
#include <string>
#include <vector>

struct UpgradeOutcome {
    enum Kind {
        Done,
        BrokenPackage,  // not opened, an entry refused or broken while staging
        NoSpace,        // megabytes is what the package declares
        RolledBack,     // path could not be replaced; the old files are back
        NotRestored,    // path could not be put back; the journal stays
    };
    Kind kind = Done;
    std::uint64_t megabytes = 0;
    std::string path;  // relative, UTF-8
    // Done: the old files and the emptied staging folder, left in the temp
    // folder for RemoveUpgradeWork, which the caller runs when it suits it.
    std::vector<std::string> workFolders;
};

// Upgrades the installation `files` stands for with the package at
// `packagePath` (a full path), logging to temp\upgrade.log under the title
// `offer` (code page 950).
UpgradeOutcome UpgradeFromPackage(TreeFiles& files, const std::string& packagePath, const std::string& offer,
                                  const StagingProgress& progress);

// Removes what a done upgrade left in the temp folder. A file still in use
// (the wizard's own old program) stays for a later start to remove.
void RemoveUpgradeWork(TreeFiles& files, const UpgradeOutcome& outcome);
