/*
 * Gives the archive code Windows file access with wide paths. Caller paths are converted from the
 * ANSI code page into the long form, and entry names from UTF-8 with backslashes. Directories are
 * created parent first, and input files are read at explicit offsets in chunks a DWORD can hold.
 * ReplacementFile either creates the target exclusively, or writes a uniquely named temporary
 * beside it that Commit moves over the target. CommitToFlush instead passes a directly created
 * file's handle to a FlushBatch. Until then Discard, which the destructor also runs, deletes the
 * written file.
 */
#include "zip_files.h"

#include "long_path.h"

#include <windows.h>

namespace zipfs {

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsDirectory(const Path& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Strips trailing separators, then the last component, then the separators before it while keeping
// the first character. For example "x\y\" gives "x", and "x" gives an empty path.
Path ParentOf(const Path& path)
{
    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1]))
        --end;
    while (end > 0 && !IsSeparator(path[end - 1]))
        --end;
    while (end > 1 && IsSeparator(path[end - 1]))
        --end;
    return path.substr(0, end);
}

// Measures first, then converts into a buffer of exactly that size. MB_ERR_INVALID_CHARS makes an
// invalid byte sequence fail the call instead of being replaced. Empty text returns early because
// a zero-length conversion reports failure.
bool Widen(UINT codePage, const std::string& text, Path& wide)
{
    wide.clear();
    if (text.empty())
        return true;
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                               static_cast<int>(text.size()), &wide[0], length) == length;
}

void CloseQuietly(void*& handle)
{
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

// Every path the layer builds starts here, so all of them (joined entry
// names, parent folders, temporary files) are in the long form.
Path FromCallerPath(const char* path)
{
    Path wide;
    // Text that does not convert, or converts to nothing, gives an empty path, which
    // MakeDirectories refuses.
    if (!Widen(CP_ACP, path, wide) || wide.empty())
        return Path();
    return FullLongPath(wide);
}

bool JoinPath(const Path& base, const std::string& relative, Path& joined)
{
    Path tail;
    if (!Widen(CP_UTF8, relative, tail))
        return false;
    // Entry names use '/', but Windows passes a long-form path to the file system without turning
    // '/' into '\'.
    for (wchar_t& c : tail) {
        if (c == L'/')
            c = L'\\';
    }
    joined = base;
    if (!tail.empty()) {
        if (!joined.empty() && !IsSeparator(joined.back()))
            joined += L'\\';
        joined += tail;
    }
    return true;
}

bool MakeDirectories(const Path& directory)
{
    if (directory.empty())
        return false;
    if (CreateDirectoryW(directory.c_str(), nullptr))
        return true;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS)
        return IsDirectory(directory);
    // Only a missing parent is worth recursing for; the parent == directory test stops the
    // recursion if ParentOf cannot shorten the path.
    if (error != ERROR_PATH_NOT_FOUND)
        return false;
    Path parent = ParentOf(directory);
    if (parent.empty() || parent == directory || !MakeDirectories(parent))
        return false;
    // If the second attempt fails, a directory that appeared meanwhile still counts as success.
    return CreateDirectoryW(directory.c_str(), nullptr) || IsDirectory(directory);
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
    // Write sharing only because the downloader may still hold the file
    // open, with its own handle denying everyone else writes.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // Stored before the checks so that Close releases the handle when they fail.
    m_handle = handle;
    LARGE_INTEGER size;
    // FILE_TYPE_DISK rejects pipes and devices, whose size would mean nothing for offset reads.
    if (!GetFileSizeEx(handle, &size) || GetFileType(handle) != FILE_TYPE_DISK) {
        Close();
        return false;
    }
    m_size = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

void InputFile::Close()
{
    CloseQuietly(m_handle);
    m_size = 0;
}

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const
{
    char* out = static_cast<char*>(buffer);
    while (length > 0) {
        // On a handle opened without overlapped I/O, the OVERLAPPED offset makes ReadFile read at
        // that position. A zero read means end of file before length bytes and fails the whole
        // read.
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // Each request is capped so its size fits a DWORD, and a longer length takes several
        // rounds.
        DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD read = 0;
        if (!ReadFile(m_handle, out, chunk, &read, &at) || read == 0)
            return false;
        out += read;
        offset += read;
        length -= read;
    }
    return true;
}

bool FlushBatch::FlushAndClose(Handle file)
{
    bool flushed = FlushFileBuffers(file) != 0;
    return CloseHandle(file) != 0 && flushed;
}

void FlushBatch::Close(Handle file)
{
    CloseHandle(file);
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

bool ReplacementFile::Create(const Path& target, bool replace)
{
    Discard();
    if (!replace) {
        // Share mode 0 keeps other handles off the file while it is written, and CREATE_NEW fails
        // if the target already exists.
        HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        m_handle = handle;
        m_target = target;
        m_temporary = target;
        return true;
    }
    static unsigned counter = 0;
    // The temporary sits beside the target, so the move at Commit stays on one volume.
    Path directory = ParentOf(target);
    if (!directory.empty() && !IsSeparator(directory.back()))
        directory += L'\\';
    // A short name of our own, so long entry names cannot make it too long.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Path name = directory + L"~kvz" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(counter++) + L".tmp";
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = handle;
            m_target = target;
            m_temporary = name;
            return true;
        }
        // Only a name clash (ERROR_FILE_EXISTS) moves on to the next counter value; any other
        // error ends the attempt.
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

bool ReplacementFile::Write(const void* data, std::size_t length)
{
    const char* in = static_cast<const char*>(data);
    while (length > 0) {
        DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteFile(m_handle, in, chunk, &written, nullptr) || written == 0)
            return false;
        in += written;
        length -= written;
    }
    return true;
}

bool ReplacementFile::Commit()
{
    bool closed = CloseHandle(m_handle) != 0;
    m_handle = nullptr;
    if (!closed ||
        (m_temporary != m_target && !MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING))) {
        Discard();
        return false;
    }
    // Cleared so that the destructor's Discard leaves the committed file in place.
    m_temporary.clear();
    return true;
}

bool ReplacementFile::CommitToFlush(FlushBatch& flushLater)
{
    // A temporary still needs its move, so only a directly created file may wait for a later
    // flush. If Add fails the handle is still owned here, and Discard closes it and deletes the
    // file.
    if (m_temporary != m_target || !flushLater.Add(m_handle)) {
        Discard();
        return false;
    }
    m_handle = nullptr;
    m_temporary.clear();
    return true;
}

void ReplacementFile::Discard()
{
    CloseQuietly(m_handle);
    if (!m_temporary.empty())
        DeleteFileW(m_temporary.c_str());
    m_temporary.clear();
}

}  // namespace zipfs
