#include "zip_central_directory.h"

#include "zip_archive.h"
#include "zip_bytes.h"

#include <algorithm>

namespace {

const std::uint32_t kEndSignature = 0x06054b50;
const std::uint32_t kZip64EndSignature = 0x06064b50;
const std::uint32_t kZip64LocatorSignature = 0x07064b50;
const std::uint32_t kCentralSignature = 0x02014b50;
const std::size_t kEndLength = 22;
const std::size_t kZip64EndLength = 56;
const std::size_t kZip64LocatorLength = 20;
const std::size_t kCentralLength = 46;
const std::size_t kMaxCommentLength = 0xFFFF;
const std::size_t kWindowLength = 64 * 1024;
const std::uint16_t kZip64ExtraId = 0x0001;

struct Zip64Record {
    std::uint64_t offset;  // where the ZIP64 end record starts
    ZipEndRecord end;
};

// Reads the ZIP64 end record that the locator just before the classic end
// record points to; false when there is no locator.
bool ReadZip64End(const zipfs::InputFile& file, std::uint64_t endOffset, Zip64Record& record)
{
    if (endOffset < kZip64LocatorLength)
        return false;
    unsigned char locator[kZip64LocatorLength];
    std::uint64_t locatorOffset = endOffset - kZip64LocatorLength;
    if (!file.ReadAt(locatorOffset, locator, sizeof locator) || ZipU32(locator) != kZip64LocatorSignature)
        return false;
    if (ZipU32(locator + 4) != 0 || ZipU32(locator + 16) > 1)
        throw CZipException("archive spans several volumes");
    record.offset = ZipU64(locator + 8);
    unsigned char end[kZip64EndLength];
    if (record.offset > locatorOffset || locatorOffset - record.offset < kZip64EndLength ||
        !file.ReadAt(record.offset, end, sizeof end) || ZipU32(end) != kZip64EndSignature)
        throw CZipException("ZIP64 end record missing");
    if (ZipU32(end + 16) != 0 || ZipU32(end + 20) != 0 || ZipU64(end + 24) != ZipU64(end + 32))
        throw CZipException("archive spans several volumes");
    record.end.entries = ZipU64(end + 32);
    record.end.directorySize = ZipU64(end + 40);
    record.end.directoryOffset = ZipU64(end + 48);
    return true;
}

// Offset of the classic end record: the last one whose comment reaches
// exactly to the end of the file (a comment may itself hold the signature).
std::uint64_t FindEndOffset(const zipfs::InputFile& file)
{
    std::uint64_t size = file.Size();
    if (size < kEndLength)
        throw CZipException("not a zip archive");
    std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndLength + kMaxCommentLength));
    std::vector<unsigned char> tail(tailLength);
    std::uint64_t tailOffset = size - tailLength;
    if (!file.ReadAt(tailOffset, tail.data(), tailLength))
        throw CZipException("cannot read archive");
    for (std::size_t at = tailLength - kEndLength + 1; at-- > 0;) {
        if (ZipU32(&tail[at]) == kEndSignature && at + kEndLength + ZipU16(&tail[at + 20]) == tailLength)
            return tailOffset + at;
    }
    throw CZipException("not a zip archive");
}

}  // namespace

ZipEndRecord ReadZipEndRecord(const zipfs::InputFile& file)
{
    std::uint64_t endOffset = FindEndOffset(file);
    unsigned char end[kEndLength];
    if (!file.ReadAt(endOffset, end, sizeof end))
        throw CZipException("cannot read archive");

    ZipEndRecord record;
    record.entries = ZipU16(end + 10);
    record.directorySize = ZipU32(end + 12);
    record.directoryOffset = ZipU32(end + 16);
    std::uint64_t directoryLimit = endOffset;
    Zip64Record zip64;
    if (ReadZip64End(file, endOffset, zip64)) {
        record = zip64.end;
        directoryLimit = zip64.offset;
    } else if (ZipU16(end + 4) != 0 || ZipU16(end + 6) != 0 || ZipU16(end + 8) != ZipU16(end + 10)) {
        throw CZipException("archive spans several volumes");
    }

    if (record.directoryOffset > directoryLimit || record.directorySize > directoryLimit - record.directoryOffset)
        throw CZipException("central directory outside the archive");
    if (record.entries > record.directorySize / kCentralLength)
        throw CZipException("central directory too small for its entries");
    return record;
}

void ZipCentralDirectory::Reset(const zipfs::InputFile* file, const ZipEndRecord& end)
{
    m_file = file;
    m_end = end.directoryOffset + end.directorySize;
    m_windowLength = 0;
}

// The `length` bytes at `offset`, all within the central directory; null
// when they are not.
const unsigned char* ZipCentralDirectory::Fetch(std::uint64_t offset, std::size_t length)
{
    if (offset > m_end || length > m_end - offset)
        return nullptr;
    if (offset >= m_windowOffset && offset - m_windowOffset + length <= m_windowLength)
        return &m_window[static_cast<std::size_t>(offset - m_windowOffset)];
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(length, kWindowLength), m_end - offset));
    if (m_window.size() < wanted)
        m_window.resize(wanted);
    m_windowLength = 0;
    if (!m_file->ReadAt(offset, m_window.data(), wanted))
        return nullptr;
    m_windowOffset = offset;
    m_windowLength = wanted;
    return m_window.data();
}

bool ZipCentralDirectory::ReadRecord(std::uint64_t& offset, ZipCentralEntry& entry)
{
    const unsigned char* header = Fetch(offset, kCentralLength);
    if (!header || ZipU32(header) != kCentralSignature)
        return false;
    std::size_t nameLength = ZipU16(header + 28);
    std::size_t extraLength = ZipU16(header + 30);
    std::size_t recordLength = kCentralLength + nameLength + extraLength + ZipU16(header + 32);
    header = Fetch(offset, recordLength);
    if (!header)
        return false;

    entry.flags = ZipU16(header + 8);
    entry.method = ZipU16(header + 10);
    entry.crc = ZipU32(header + 16);
    entry.compressedSize = ZipU32(header + 20);
    entry.size = ZipU32(header + 24);
    entry.localOffset = ZipU32(header + 42);
    entry.name.assign(reinterpret_cast<const char*>(header + kCentralLength), nameLength);

    // Fields too large for their classic slot (all ones) continue in the
    // ZIP64 extra field, in this order.
    const std::uint32_t kFull = 0xFFFFFFFF;
    std::uint64_t* wide[] = {
        entry.size == kFull ? &entry.size : nullptr,
        entry.compressedSize == kFull ? &entry.compressedSize : nullptr,
        entry.localOffset == kFull ? &entry.localOffset : nullptr,
    };
    std::size_t needed = 0;
    for (std::uint64_t* field : wide)
        needed += field ? 8 : 0;
    entry.sizesKnown = needed == 0;
    const unsigned char* extra = header + kCentralLength + nameLength;
    for (std::size_t at = 0; !entry.sizesKnown && at + 4 <= extraLength;) {
        std::size_t blockLength = ZipU16(extra + at + 2);
        if (at + 4 + blockLength > extraLength)
            break;
        if (ZipU16(extra + at) == kZip64ExtraId && blockLength >= needed) {
            const unsigned char* value = extra + at + 4;
            for (std::uint64_t* field : wide) {
                if (field) {
                    *field = ZipU64(value);
                    value += 8;
                }
            }
            entry.sizesKnown = true;
        }
        at += 4 + blockLength;
    }

    offset += recordLength;
    return true;
}
