// Where each entry's local header and data lie in the archive. Every entry
// must have bytes of its own: a few kilobytes of central records that all
// point at one deflated stream would otherwise unpack to gigabytes.
#pragma once

#include "zip_central_directory.h"
#include "zip_files.h"

#include <cstdint>
#include <utility>
#include <vector>

class ZipLocalRanges {
public:
    // Records the entry's local header and data; false when its sizes are
    // unknown, when its local header is not one (signature, or a name other
    // than the central name) or when header and data do not lie before
    // `limit`, where the central directory starts.
    bool Add(const zipfs::InputFile& file, std::uint64_t limit, const ZipCentralEntry& entry);

    // Whether no byte belongs to two of the recorded entries.
    bool Disjoint();

private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_ranges;  // [first, end)
    std::vector<unsigned char> m_header;
};
