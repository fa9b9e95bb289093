// The file operations an upgrade makes inside one folder tree (the
// installation), by paths relative to its root: UTF-8, '/' between components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class FileKind { Missing, File, Directory };

struct TreeEntry {
    std::string name;
    FileKind kind = FileKind::Missing;
};

class TreeFiles {
public:
    virtual ~TreeFiles() = default;

    // The full path as the zip layer takes it (the ANSI code page on Windows).
    virtual std::string FullPath(const std::string& path) const = 0;

    virtual FileKind Kind(const std::string& path) = 0;
    // The entries of a folder, without "." and "..".
    virtual bool List(const std::string& folder, std::vector<TreeEntry>& entries) = 0;
    // Renames a file or folder within the tree; never replaces what is at `to`.
    virtual bool Move(const std::string& from, const std::string& to) = 0;
    // How many threads may call Move at once to advantage.
    virtual std::size_t MoveThreads() const { return 1; }
    virtual bool MakeDirectory(const std::string& path) = 0;
    virtual bool RemoveFolder(const std::string& path) = 0;  // an empty one
    // Deletes a file, also a read-only one.
    virtual bool RemoveFile(const std::string& path) = 0;
    // Writes `bytes` under a temporary name, forces them to the disk and only
    // then renames the file to `path`, so `path` is never seen half written.
    virtual bool WriteDurably(const std::string& path, const std::string& bytes) = 0;
    // Appends to a file, making it when missing; `durable` forces it to the disk.
    virtual bool Append(const std::string& path, const std::string& bytes, bool durable) = 0;
    virtual bool Read(const std::string& path, std::string& bytes) = 0;
    // Bytes free for the caller on the tree's volume.
    virtual bool FreeSpace(std::uint64_t& bytes) = 0;
};

// The tree under `root`, a path as the program's callers give it.
std::unique_ptr<TreeFiles> OpenTreeFiles(const std::string& root);
