// A file written through the system's own handle, so that every failure
// (a short write, a full disk, a failed flush or close) is seen, and a
// process that ends mid-download leaves what was written on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class DiskFile {
public:
    DiskFile() = default;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;
    ~DiskFile();  // closes without flushing

    // A new, empty file at path; an existing one is truncated.
    bool Create(const char* path);
    // An existing file, written on from its end.
    bool OpenForAppend(const char* path);
    // Writes all of data; false on any shortfall.
    bool Write(const void* data, std::size_t size);
    // Flushes to disk and closes; false when either fails.
    bool Close();

private:
    void* m_handle = nullptr;
};

// Size of the file at path; false when there is none.
bool FileSizeOf(const char* path, std::uint64_t& size);
// Reads a whole file of at most maxSize bytes; false when missing or larger.
bool ReadSmallFile(const char* path, std::size_t maxSize, std::string& text);
// Writes text as the whole content of path.
bool WriteSmallFile(const char* path, const std::string& text);
// Deletes the file at path; true when it is gone.
bool RemoveFile(const char* path);
