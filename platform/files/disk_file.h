// A file written through the system's own handle, so that every failure
// (a short write, a full disk, a failed flush or close) is seen, and a
// process that ends mid-download leaves what was written on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A file kept open so that nobody else can write, rename or delete it
// until it is released.
class FileHold {
public:
    FileHold() = default;
    explicit FileHold(void* handle) : m_handle(handle) {}
    FileHold(FileHold&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    FileHold& operator=(FileHold&& other) noexcept;
    ~FileHold() { Release(); }

    bool IsHeld() const { return m_handle != nullptr; }
    void Release();

private:
    void* m_handle = nullptr;
};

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
    // Reads the file from its start in pieces, for take; then writes go on
    // at its end again.
    bool ReadAll(const std::function<void(const char*, std::size_t)>& take);
    // Writes all of data; false on any shortfall.
    bool Write(const void* data, std::size_t size);
    // Flushes to disk and closes; false when either fails.
    bool Close();
    // Flushes to disk; false when that fails.
    bool Flush();
    // Gives the open file up as a hold: only reading stays possible for
    // others (it was opened sharing nothing else).
    FileHold Hold();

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
