// Reads a standard zip archive (stored and deflated entries, ZIP64) and
// extracts its entries one by one into a directory.
#pragma once

#include "win_types.h"
#include "zip_central_directory.h"
#include "zip_files.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class CZipException : public std::exception {
public:
    explicit CZipException(const char* reason) : m_reason(reason) {}
    const char* what() const noexcept override { return m_reason; }

private:
    const char* m_reason;
};

class CZipArchive {
public:
    // The one open mode: an existing archive, for extraction.
    static const int zipOpenReadOnly = 0;

    CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;
    ~CZipArchive();

    // Opens the archive at `path` (a path in the ANSI code page); `mode` must
    // be zipOpenReadOnly and `flags` 0.  Throws CZipException when the file is
    // missing or is not a well-formed zip archive, including one whose
    // entries share bytes or whose local names differ from the central ones.
    void Open(const char* path, int mode, int flags);

    int GetNoEntries() const;

    // Entry `index`'s name in UTF-8 and its declared uncompressed size;
    // false when the entry or its name cannot be read.
    bool GetEntryInfo(DWORD index, std::string& name, std::uint64_t& size);

    // Writes entry `index` under `directory` (which must not be empty) at its
    // stored relative path, replacing a file already there only once the new
    // content is complete and verified.  `bufferSize` is the size of each
    // read and write buffer (kept between 4 KiB and 16 MiB).
    bool ExtractFile(DWORD index, const char* directory, DWORD bufferSize);
    // The same into a folder where the entry's file does not exist yet (a
    // fresh staging folder): the file is written under its own name, which
    // saves a rename per file, and an existing file there is refused. The
    // complete file is left open in `flushLater`, whose Flush forces it to
    // the disk with the others.
    bool ExtractNewFile(DWORD index, const char* directory, DWORD bufferSize, zipfs::FlushBatch& flushLater);

private:
    struct Inflater;

    void Close();
    bool FindEntry(DWORD index, ZipCentralEntry& entry);
    // Without `flushLater`, replaces an existing file.
    bool Extract(DWORD index, const char* directory, DWORD bufferSize, zipfs::FlushBatch* flushLater);
    bool WriteEntry(const ZipCentralEntry& entry, const zipfs::Path& target, zipfs::FlushBatch* flushLater);
    bool CopyData(const ZipCentralEntry& entry, std::uint64_t dataOffset, std::size_t start,
                  std::size_t buffered, zipfs::ReplacementFile& out);

    zipfs::InputFile m_file;
    ZipEndRecord m_end;
    ZipCentralDirectory m_directory;
    bool m_open = false;
    // Where the last entry looked up starts, so extracting in order reads
    // the central directory once.
    DWORD m_cursorIndex = 0;
    std::uint64_t m_cursorOffset = 0;
    std::vector<unsigned char> m_input;
    std::vector<unsigned char> m_output;
    std::unique_ptr<Inflater> m_inflater;
};
