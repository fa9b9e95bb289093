/*
 * Builds an uncompressed zip archive in memory. Each entry's local header and data go into the
 * archive, while its central-directory record is collected in a second string. That string is
 * appended after the last entry and followed by the end record. Every number is written
 * little-endian through Put16 and Put32.
 */
#include "zip_builder.h"

#include <cstdint>
#include <zlib.h>

namespace uidriver {

namespace {

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

// Writes the low two bytes, low byte first; any higher bits are dropped.
void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The fields that the local header and the central directory share.
void PutEntryFields(std::string& out, const ZipEntry& entry, std::uint32_t crc)
{
    Put16(out, kVersion);  // needed to extract
    Put16(out, 0);         // flags
    Put16(out, 0);         // stored
    Put16(out, 0);         // time
    Put16(out, kDate);
    Put32(out, crc);
    // The compressed and uncompressed sizes are both the byte count, because entries are stored.
    Put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
    Put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
    Put16(out, static_cast<std::uint32_t>(entry.name.size()));
    Put16(out, 0);  // extra field length
}

}  // namespace

std::string StoredZip(const std::vector<ZipEntry>& entries)
{
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                                        static_cast<uInt>(entry.bytes.size()));
        // The local header's offset, taken before the header is written, is what the directory
        // record points back to.
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());

        Put32(archive, 0x04034b50);
        PutEntryFields(archive, entry, crc);
        // The name and data follow the header directly, with no extra field.
        archive += entry.name + entry.bytes;

        Put32(directory, 0x02014b50);
        Put16(directory, kVersion);  // made by
        PutEntryFields(directory, entry, crc);
        Put16(directory, 0);  // comment length
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += entry.name;
    }
    // The directory starts where the last entry's data ends.
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    // The counts of entries on this disk and in total are the same, since the archive is a single
    // disk.
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);  // comment length
    return archive;
}

}  // namespace uidriver
