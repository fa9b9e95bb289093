/*
 * Implements TreeFiles with wide Win32 calls. The root is kept twice. It is kept as given, in the
 * ANSI code page, for FullPath, which the zip layer opens. It is also kept as a full "\\?\" path,
 * to which Wide appends each UTF-8 relative path so that calls may go past MAX_PATH. Names read
 * back from folders are turned into UTF-8, so List and the path arguments share one encoding.
 */
#include "tree_files.h"

#include "long_path.h"

#include <algorithm>
#include <windows.h>

namespace {

std::wstring Widen(UINT codePage, const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // A first call sizes the result and a second fills it; a failed size query gives an empty
    // string.
    int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Utf8(const wchar_t* wide)
{
    // With -1 the length counts the terminator, so 1 or less means an empty string, and the last
    // byte is dropped after the conversion.
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

FileKind KindOf(DWORD attributes)
{
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory : FileKind::File;
}

// Writes all of `bytes`; `flush` forces them to the disk. Closes the handle.
bool WriteAndClose(HANDLE file, const std::string& bytes, bool flush)
{
    // Callers pass CreateFile's result straight in, so a failed open answers false here.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::size_t done = 0;
    bool written = true;
    while (written && done < bytes.size()) {
        // Each WriteFile gets at most 1 << 30 bytes, well inside a DWORD. A write of zero bytes
        // stops the loop as a failure.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD count = 0;
        written = WriteFile(file, bytes.data() + done, chunk, &count, nullptr) && count > 0;
        done += count;
    }
    written = written && (!flush || FlushFileBuffers(file));
    // The handle is closed even after a failed write or flush.
    return CloseHandle(file) && written;
}

class Win32TreeFiles : public TreeFiles {
public:
    // Every path below the root is built from its long form, so a deep
    // package tree can be staged and committed.
    explicit Win32TreeFiles(const std::string& root)
        : m_root(root), m_wideRoot(FullLongPath(Widen(CP_ACP, root)))
    {
    }

    std::string FullPath(const std::string& path) const override
    {
        std::string full = m_root;
        if (!path.empty())
            full += "\\" + path;
        // Only the relative part has '/' turned into '\': root "D:\App" and path "pkg/a.txt" give
        // "D:\App\pkg\a.txt".
        for (std::size_t i = m_root.size(); i < full.size(); ++i) {
            if (full[i] == '/')
                full[i] = '\\';
        }
        return full;
    }

    FileKind Kind(const std::string& path) override
    {
        return KindOf(GetFileAttributesW(Wide(path).c_str()));
    }

    bool List(const std::string& folder, std::vector<TreeEntry>& entries) override
    {
        entries.clear();
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((Wide(folder) + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                entries.push_back({Utf8(found.cFileName), KindOf(found.dwFileAttributes)});
        } while (FindNextFileW(search, &found));
        // FindNextFileW stops either after the last entry or on an error; only ERROR_NO_MORE_FILES
        // means the listing is whole.
        bool complete = GetLastError() == ERROR_NO_MORE_FILES;
        FindClose(search);
        return complete;
    }

    // Renamed through a handle: under Wine this takes about two thirds of
    // the time MoveFileEx does, and a commit is mostly renames.
    bool Move(const std::string& from, const std::string& to) override
    {
        // DELETE access is enough for a rename. Backup semantics let the handle open a folder, and
        // FILE_FLAG_OPEN_REPARSE_POINT renames a link rather than its target.
        HANDLE source = CreateFileW(Wide(from).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
        if (source == INVALID_HANDLE_VALUE)
            return false;
        std::wstring target = Wide(to);
        // FILE_RENAME_INFO already holds one wide character and the vector is zero-filled, so the
        // copied name ends in a zero.
        std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
        FILE_RENAME_INFO* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        // FALSE keeps the rule that Move never replaces what is at the target. A null
        // RootDirectory makes FileName a full path.
        rename->ReplaceIfExists = FALSE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        std::copy(target.begin(), target.end(), rename->FileName);
        bool moved = SetFileInformationByHandle(source, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
        CloseHandle(source);
        return moved;
    }

    // A rename here is mostly the calling process's own work (under Wine
    // above all), which a second thread spreads over the processors.
    std::size_t MoveThreads() const override
    {
        return 2;
    }

    bool MakeDirectory(const std::string& path) override
    {
        return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
    }

    bool RemoveFolder(const std::string& path) override
    {
        return RemoveDirectoryW(Wide(path).c_str()) != 0;
    }

    bool RemoveFile(const std::string& path) override
    {
        std::wstring file = Wide(path);
        DWORD attributes = GetFileAttributesW(file.c_str());
        if (KindOf(attributes) != FileKind::File)
            return false;
        // DeleteFileW refuses a read-only file, so that attribute is cleared first.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(file.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        return DeleteFileW(file.c_str()) != 0;
    }

    bool WriteDurably(const std::string& path, const std::string& bytes) override
    {
        std::wstring target = Wide(path);
        std::wstring temporary = target + L".new";
        // The temporary "<name>.new" is opened with no sharing and is truncated when it already
        // exists.
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (!WriteAndClose(file, bytes, true) ||
            !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileW(temporary.c_str());
            return false;
        }
        return true;
    }

    bool Append(const std::string& path, const std::string& bytes, bool durable) override
    {
        // FILE_APPEND_DATA alone puts every write at the end of the file, and OPEN_ALWAYS makes
        // the file when it is missing.
        HANDLE file = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        return WriteAndClose(file, bytes, durable);
    }

    bool Read(const std::string& path, std::string& bytes) override
    {
        bytes.clear();
        HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        char buffer[65536];
        DWORD count = 0;
        bool read;
        // The loop stops when ReadFile fails or returns zero bytes at end of file; only a failed
        // read answers false.
        while ((read = ReadFile(file, buffer, sizeof buffer, &count, nullptr) != 0) && count > 0)
            bytes.append(buffer, count);
        CloseHandle(file);
        return read;
    }

    bool FreeSpace(std::uint64_t& bytes) override
    {
        ULARGE_INTEGER available;
        // The first output is the space free to this caller, so a disk quota lowers it.
        if (!GetDiskFreeSpaceExW(m_wideRoot.c_str(), &available, nullptr, nullptr))
            return false;
        bytes = available.QuadPart;
        return true;
    }

private:
    std::wstring Wide(const std::string& path) const
    {
        // Windows takes the long form literally, so every '/' of the relative part becomes '\'.
        std::wstring wide = m_wideRoot;
        if (!path.empty()) {
            wide += L'\\';
            for (wchar_t c : Widen(CP_UTF8, path))
                wide += c == L'/' ? L'\\' : c;
        }
        return wide;
    }

    std::string m_root;
    std::wstring m_wideRoot;
};

}  // namespace

std::unique_ptr<TreeFiles> OpenTreeFiles(const std::string& root)
{
    return std::make_unique<Win32TreeFiles>(root);
}
