// The file-system calls of the zip layer, wrapped once: POSIX paths are
// UTF-8 byte strings, Windows paths are UTF-16 for the W functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zipfs {

#ifdef _WIN32
using Path = std::wstring;
#else
using Path = std::string;
#endif

// A path as callers of the zip layer give it (the ANSI code page on Windows).
Path FromCallerPath(const char* path);

// `base` followed by `relative` ('/'-separated UTF-8); false when the text
// cannot be converted.
bool JoinPath(const Path& base, const std::string& relative, Path& joined);

// Creates `directory` and its missing parents; true when it exists as a directory.
bool MakeDirectories(const Path& directory);
// The same for the directory that holds `file`.
bool MakeParentDirectories(const Path& file);

// A file read at explicit offsets; nothing is buffered here.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool Open(const Path& path);
    void Close();
    std::uint64_t Size() const { return m_size; }
    // Reads exactly `length` bytes at `offset`; false on error or short read.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
};

// Written files kept open until Flush forces them all to the disk in one
// pass: far cheaper than opening each again to flush it, or than waiting on
// the disk after each one. Only so many stay open; one more flushes them.
class FlushBatch {
public:
    FlushBatch() = default;
    FlushBatch(const FlushBatch&) = delete;
    FlushBatch& operator=(const FlushBatch&) = delete;
    ~FlushBatch();  // closes what is left without flushing it

    // False when any file could not be forced to the disk; all are closed.
    bool Flush();

private:
    friend class ReplacementFile;
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    // Takes `file` once the files already held, if too many, are flushed;
    // false, leaving `file` to the caller, when that flush fails.
    bool Add(Handle file);

    // The system's calls: force to the disk and close; only close.
    static bool FlushAndClose(Handle file);
    static void Close(Handle file);

    // A handful of open files per batch is nothing to the system, and enough
    // that the flushes come together.
    static constexpr std::size_t kMaxOpen = 512;
    // Flushes made side by side end together: the file system writes them
    // in one go where one after another each waits for its own.
    static constexpr std::size_t kFlushThreads = 4;
    std::vector<Handle> m_files;
};

// A new file written under a temporary name beside its target and moved over
// the target only by Commit, so a failed write never replaces a good file;
// or, where no file may exist yet, written under the target's own name.
// Either way a file not committed is deleted.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();  // discards an uncommitted file

    // Creates the file in the target's directory, which must exist: a
    // temporary one with `replace`, else the target itself, failing when
    // something is there.
    bool Create(const Path& target, bool replace);
    bool Write(const void* data, std::size_t length);
    // Closes the file and moves a temporary one over the target, replacing
    // what is there.
    bool Commit();
    // For a file written under the target's own name: leaves it complete
    // but still open in `flushLater`.
    bool CommitToFlush(FlushBatch& flushLater);
    void Discard();

private:
    Path m_target;
    Path m_temporary;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

}  // namespace zipfs
