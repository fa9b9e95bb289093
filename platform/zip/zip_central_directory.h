// The archive's table of contents: the end records at the end of the file
// and the central directory they point to.
#pragma once

#include "zip_files.h"

#include <cstdint>
#include <string>
#include <vector>

struct ZipEndRecord {
    std::uint64_t entries = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t directorySize = 0;
};

// Finds the end-of-central-directory record (and its ZIP64 form when there is
// one); throws CZipException when the file is not a single-volume zip archive
// whose central directory lies within it.
ZipEndRecord ReadZipEndRecord(const zipfs::InputFile& file);

struct ZipCentralEntry {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;
    std::string name;  // as stored
    bool sizesKnown = false;  // false when a ZIP64 value is missing
};

// Reads central directory records in order through one bounded window.
class ZipCentralDirectory {
public:
    void Reset(const zipfs::InputFile* file, const ZipEndRecord& end);
    // Parses the record at `offset` and moves `offset` to the next record;
    // false when the record is not a well-formed central header.
    bool ReadRecord(std::uint64_t& offset, ZipCentralEntry& entry);

private:
    const unsigned char* Fetch(std::uint64_t offset, std::size_t length);

    const zipfs::InputFile* m_file = nullptr;
    std::uint64_t m_end = 0;
    std::vector<unsigned char> m_window;
    std::uint64_t m_windowOffset = 0;
    std::size_t m_windowLength = 0;
};
