// Small upgrade packages made by the tests themselves: zip archives whose
// entries are stored uncompressed.
#pragma once

#include <string>
#include <vector>

namespace uidriver {

struct ZipEntry {
    std::string name;  // relative path with "/" separators
    std::string bytes;
};

std::string StoredZip(const std::vector<ZipEntry>& entries);

}  // namespace uidriver
