/*
 * Implements TreeFiles with POSIX calls on hosts other than Windows. Every relative path is joined
 * to the root with "/", renames refuse an existing target as they do on Windows, and MoveThreads
 * keeps its default of one. Durable writes go through a temporary file and fsync before the
 * rename.
 */
#include "tree_files.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Writes all of `bytes` to `fd`.
bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        // A return of zero counts as a failure, since retrying it could loop forever.
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

class PosixTreeFiles : public TreeFiles {
public:
    explicit PosixTreeFiles(const std::string& root) : m_root(root) {}

    std::string FullPath(const std::string& path) const override
    {
        return path.empty() ? m_root : m_root + "/" + path;
    }

    FileKind Kind(const std::string& path) override
    {
        struct stat status;
        // lstat does not follow links, so a symbolic link, even one to a folder, is reported as a
        // File.
        if (lstat(FullPath(path).c_str(), &status) != 0)
            return FileKind::Missing;
        return S_ISDIR(status.st_mode) ? FileKind::Directory : FileKind::File;
    }

    bool List(const std::string& folder, std::vector<TreeEntry>& entries) override
    {
        entries.clear();
        DIR* directory = opendir(FullPath(folder).c_str());
        if (!directory)
            return false;
        while (dirent* item = readdir(directory)) {
            std::string name = item->d_name;
            if (name == "." || name == "..")
                continue;
            // Each entry costs one more lstat to learn its kind.
            entries.push_back({name, Kind(folder.empty() ? name : folder + "/" + name)});
        }
        closedir(directory);
        return true;
    }

    bool Move(const std::string& from, const std::string& to) override
    {
        // Refuses an existing target as the Windows rename does; the check
        // and the rename are two calls, which is enough for tests and tools.
        if (Kind(to) != FileKind::Missing)
            return false;
        return std::rename(FullPath(from).c_str(), FullPath(to).c_str()) == 0;
    }

    bool MakeDirectory(const std::string& path) override
    {
        return mkdir(FullPath(path).c_str(), 0777) == 0;
    }

    bool RemoveFolder(const std::string& path) override
    {
        return rmdir(FullPath(path).c_str()) == 0;
    }

    bool RemoveFile(const std::string& path) override
    {
        // Only a file is unlinked; a folder or a missing path answers false.
        return Kind(path) == FileKind::File && unlink(FullPath(path).c_str()) == 0;
    }

    bool WriteDurably(const std::string& path, const std::string& bytes) override
    {
        // The temporary sits beside the target, so rename replaces the target in one step on the
        // same file system. An existing "<name>.new" is truncated.
        std::string temporary = FullPath(path) + ".new";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0)
            return false;
        bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
        // close runs even after a failed write, and its own failure also counts.
        written = close(fd) == 0 && written;
        if (!written || std::rename(temporary.c_str(), FullPath(path).c_str()) != 0) {
            unlink(temporary.c_str());
            return false;
        }
        return true;
    }

    bool Append(const std::string& path, const std::string& bytes, bool durable) override
    {
        // O_APPEND puts every write at the end, and O_CREAT makes the file when it is missing.
        int fd = open(FullPath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        if (fd < 0)
            return false;
        bool written = WriteAll(fd, bytes) && (!durable || fsync(fd) == 0);
        return close(fd) == 0 && written;
    }

    bool Read(const std::string& path, std::string& bytes) override
    {
        bytes.clear();
        int fd = open(FullPath(path).c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        char buffer[65536];
        ssize_t length;
        while ((length = read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(length));
        close(fd);
        // The loop ends on 0 at end of file or on -1 at an error; only the first counts as a full
        // read.
        return length == 0;
    }

    bool FreeSpace(std::uint64_t& bytes) override
    {
        struct statvfs volume;
        if (statvfs(m_root.c_str(), &volume) != 0)
            return false;
        // f_bavail counts the blocks free for unprivileged callers, in units of f_frsize: 1000
        // blocks of 4096 bytes give 4,096,000.
        bytes = static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
        return true;
    }

private:
    std::string m_root;
};

}  // namespace

std::unique_ptr<TreeFiles> OpenTreeFiles(const std::string& root)
{
    return std::make_unique<PosixTreeFiles>(root);
}
