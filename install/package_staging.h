// Extracting a package's entries into a fresh staging folder.
#pragma once

#include "zip_archive.h"

#include <cstdint>
#include <functional>
#include <string>

// Staging progress: entries done out of all entries.
using StagingProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Extracts every entry of `archive` (opened from `packagePath`) under
// `folder`, a full path where none of them exists yet, with every check of
// the zip layer, and forces the files to the disk, so that once it returns
// true nothing can take them back. Progress is reported on the calling
// thread only, and never for a package without entries. False when any
// entry is refused or broken, or a file cannot be forced to the disk.
bool StagePackage(const std::string& packagePath, CZipArchive& archive, const std::string& folder,
                  const StagingProgress& progress);
