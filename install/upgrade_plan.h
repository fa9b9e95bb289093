// What a package puts where: its entries' names checked by the zip layer's
// rule, and refused when one would land in the temp folder or two name the
// same target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackageEntry {
    std::string name;  // as the archive names it, in UTF-8
    std::uint64_t size = 0;  // declared uncompressed size
};

struct UpgradePlan {
    std::vector<std::string> files;    // relative paths, in archive order
    std::vector<std::string> folders;  // folder entries
    std::uint64_t totalSize = 0;       // of all entries, as declared
};

// False when an entry is refused; the archive then counts as broken.
bool MakeUpgradePlan(const std::vector<PackageEntry>& entries, UpgradePlan& plan);

// `bytes` in units of 1,048,576, rounded up.
std::uint64_t MegabytesFor(std::uint64_t bytes);
