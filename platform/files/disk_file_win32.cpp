/*
 * Implements DiskFile and the small-file helpers over Win32 handles. WriteSmallFile runs the whole
 * Create, Write, Close sequence, so a failed flush or close is reported and not lost.
 */
#include "disk_file.h"

#include <windows.h>

#include <climits>

DiskFile::~DiskFile()
{
    if (m_handle)
        CloseHandle(m_handle);
}

bool DiskFile::Create(const char* path)
{
    // CREATE_ALWAYS truncates an existing file, and FILE_SHARE_READ lets other handles read it
    // while it is written.
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    return m_handle != nullptr;
}

bool DiskFile::OpenForAppend(const char* path)
{
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    LARGE_INTEGER end = {};
    return m_handle != nullptr && SetFilePointerEx(m_handle, end, nullptr, FILE_END);
}

bool DiskFile::Write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // WriteFile takes a DWORD count, so each pass writes at most INT_MAX bytes. A pass that
        // writes nothing fails, where it would otherwise loop forever.
        DWORD chunk = size > INT_MAX ? INT_MAX : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!m_handle || !WriteFile(m_handle, bytes, chunk, &written, nullptr) || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool DiskFile::Close()
{
    if (!m_handle)
        return false;
    // Both steps run even when the flush fails. The handle is cleared so that the destructor does
    // not close it a second time.
    bool flushed = FlushFileBuffers(m_handle) != FALSE;
    bool closed = CloseHandle(m_handle) != FALSE;
    m_handle = nullptr;
    return flushed && closed;
}

bool FileSizeOf(const char* path, std::uint64_t& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return true;
}

bool ReadSmallFile(const char* path, std::size_t maxSize, std::string& text)
{
    std::uint64_t size = 0;
    // The size is checked before the buffer is allocated. An empty file reads as an empty string.
    if (!FileSizeOf(path, size) || size > maxSize)
        return false;
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    text.assign(static_cast<std::size_t>(size), '\0');
    DWORD read = 0;
    bool ok = ReadFile(handle, &text[0], static_cast<DWORD>(size), &read, nullptr) && read == size;
    CloseHandle(handle);
    return ok;
}

bool WriteSmallFile(const char* path, const std::string& text)
{
    DiskFile file;
    return file.Create(path) && file.Write(text.data(), text.size()) && file.Close();
}

bool RemoveFile(const char* path)
{
    // A path that is missing after a failed delete, including one that was never there, still
    // counts as gone.
    return DeleteFileA(path) || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
}
