/*
 * Gives the archive code POSIX file access. Paths are byte strings joined with '/', directories
 * are created parent first, and input files are read at explicit offsets. ReplacementFile either
 * creates the target itself exclusively, or writes a uniquely named temporary beside it that
 * Commit renames over the target. CommitToFlush instead hands a directly created file's descriptor
 * to a FlushBatch, which syncs and closes it later. Until one of these succeeds, Discard, which
 * the destructor also runs, deletes whatever file was written.
 */
#include "zip_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zipfs {

namespace {

bool IsDirectory(const Path& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Drops trailing slashes and then the last component: "a/b/" gives "a", "/a" gives "/", and "a" or
// "/" give an empty path.
Path ParentOf(const Path& path)
{
    std::size_t end = path.find_last_not_of('/');
    if (end == Path::npos)
        return Path();
    std::size_t slash = path.find_last_of('/', end);
    return slash == Path::npos ? Path() : path.substr(0, slash == 0 ? 1 : slash);
}

void CloseQuietly(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

Path FromCallerPath(const char* path)
{
    return Path(path);
}

bool JoinPath(const Path& base, const std::string& relative, Path& joined)
{
    joined = base;
    if (!relative.empty()) {
        if (!joined.empty() && joined.back() != '/')
            joined += '/';
        joined += relative;
    }
    return true;
}

bool MakeDirectories(const Path& directory)
{
    if (directory.empty())
        return false;
    if (mkdir(directory.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return IsDirectory(directory);
    // Only a missing parent (ENOENT) is worth recursing for; the parent == directory test stops
    // the recursion if ParentOf cannot shorten the path.
    if (errno != ENOENT)
        return false;
    Path parent = ParentOf(directory);
    if (parent.empty() || parent == directory || !MakeDirectories(parent))
        return false;
    // EEXIST here means the directory appeared between the two calls, which is accepted if it
    // really is a directory.
    return mkdir(directory.c_str(), 0777) == 0 || (errno == EEXIST && IsDirectory(directory));
}

bool MakeParentDirectories(const Path& file)
{
    return MakeDirectories(ParentOf(file));
}

InputFile::~InputFile()
{
    Close();
}

bool InputFile::Open(const Path& path)
{
    Close();
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    // S_ISREG rejects directories, pipes and devices, so the recorded size is that of a regular
    // file.
    if (m_fd < 0 || fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        Close();
        return false;
    }
    m_size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

void InputFile::Close()
{
    CloseQuietly(m_fd);
    m_size = 0;
}

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const
{
    char* out = static_cast<char*>(buffer);
    while (length > 0) {
        // pread reads at the given offset without moving the descriptor's position, which lets the
        // method stay const. EINTR retries, and a zero return (end of file before length bytes)
        // fails the whole read.
        ssize_t n = pread(m_fd, out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FlushBatch::FlushAndClose(Handle file)
{
    // close runs even when fsync failed, so the descriptor is always released; true needs both to
    // succeed.
    bool flushed = fsync(file) == 0;
    return close(file) == 0 && flushed;
}

void FlushBatch::Close(Handle file)
{
    close(file);
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

bool ReplacementFile::Create(const Path& target, bool replace)
{
    Discard();
    if (!replace) {
        // Without replace the target itself is created exclusively and fails if it exists.
        // m_temporary equal to m_target marks this mode, so Commit skips the rename and Discard
        // deletes the target.
        m_fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return false;
        m_target = target;
        m_temporary = target;
        return true;
    }
    static const std::string process = std::to_string(getpid());
    static unsigned counter = 0;
    // The temporary sits in the target's directory so the rename at Commit stays within one file
    // system.
    Path directory = ParentOf(target);
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    // A short name of our own, so long entry names cannot make it too long.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Path name = directory + ".kvz" + process + "-" + std::to_string(counter++) + ".tmp";
        m_fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_target = target;
            m_temporary = name;
            return true;
        }
        // Only a name clash moves on to the next counter value; any other error ends the attempt.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ReplacementFile::Write(const void* data, std::size_t length)
{
    const char* in = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = write(m_fd, in, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        in += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacementFile::Commit()
{
    bool closed = close(m_fd) == 0;
    m_fd = -1;
    // m_fd is reset before Discard so Discard does not close it a second time; on failure the
    // written file is deleted.
    if (!closed || (m_temporary != m_target && rename(m_temporary.c_str(), m_target.c_str()) != 0)) {
        Discard();
        return false;
    }
    // Cleared so that the destructor's Discard leaves the committed file in place.
    m_temporary.clear();
    return true;
}

bool ReplacementFile::CommitToFlush(FlushBatch& flushLater)
{
    // A temporary would still need its rename, so only a directly created file may wait for a
    // later flush. When Add fails the descriptor is still owned here, and Discard closes it and
    // deletes the file.
    if (m_temporary != m_target || !flushLater.Add(m_fd)) {
        Discard();
        return false;
    }
    m_fd = -1;
    m_temporary.clear();
    return true;
}

void ReplacementFile::Discard()
{
    CloseQuietly(m_fd);
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

}  // namespace zipfs
