/*
 * Checks each central entry against its local header and records its byte span [local offset, end
 * of data); Disjoint then sorts these spans and tests them for overlap.
 */
#include "zip_local_ranges.h"

#include "zip_bytes.h"

#include <algorithm>
#include <cstring>

namespace {

const std::uint32_t kLocalSignature = 0x04034b50;
const std::size_t kLocalLength = 30;

}  // namespace

bool ZipLocalRanges::Add(const zipfs::InputFile& file, std::uint64_t limit, const ZipCentralEntry& entry)
{
    if (!entry.sizesKnown || entry.localOffset > limit)
        return false;
    const std::uint64_t room = limit - entry.localOffset;
    const std::size_t nameLength = entry.name.size();
    if (room < kLocalLength + nameLength)
        return false;
    m_header.resize(kLocalLength + nameLength);
    const unsigned char* header = m_header.data();
    if (!file.ReadAt(entry.localOffset, m_header.data(), m_header.size()) || ZipU32(header) != kLocalSignature)
        return false;
    // Offsets 26 and 28 of a ZIP local header hold the name length and the extra field length.
    if (ZipU16(header + 26) != nameLength || std::memcmp(header + kLocalLength, entry.name.data(), nameLength) != 0)
        return false;
    const std::uint64_t headerLength = kLocalLength + nameLength + ZipU16(header + 28);
    // The checks subtract rather than add, so no sum can overflow. With limit 1000, offset 900,
    // name 10 and extra 20, room is 100 and the header is 60, so at most 40 compressed bytes are
    // accepted.
    if (headerLength > room || entry.compressedSize > room - headerLength)
        return false;
    m_ranges.emplace_back(entry.localOffset, entry.localOffset + headerLength + entry.compressedSize);
    return true;
}

bool ZipLocalRanges::Disjoint()
{
    std::sort(m_ranges.begin(), m_ranges.end());
    for (std::size_t i = 1; i < m_ranges.size(); ++i) {
        // Ends are exclusive, so [0,50) followed by [50,80) passes.
        if (m_ranges[i].first < m_ranges[i - 1].second)
            return false;
    }
    return true;
}
