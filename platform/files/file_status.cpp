#include "file_status.h"

#ifdef _WIN32

BOOL CFile::GetStatus(const char* path, CFileStatus& status)
{
    // Unlike a directory search, the attribute query takes no wildcards, so
    // "*.ini" never passes for an existing file.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    status.m_attribute = static_cast<BYTE>(attributes);
    return TRUE;
}

std::string HostPath(const char* path)
{
    return path;
}

#else

#include "cp950.h"

#include <sys/stat.h>

BOOL CFile::GetStatus(const char* path, CFileStatus& status)
{
    struct stat info;
    if (stat(HostPath(path).c_str(), &info) != 0)
        return FALSE;
    status.m_attribute = S_ISDIR(info.st_mode) ? directory : 0;
    return TRUE;
}

std::string HostPath(const char* path)
{
    // A Big5 trail byte can be 0x5C; only a "\" of its own separates.
    std::string host(path);
    for (std::size_t pos = 0; pos < host.size();) {
        std::size_t length = cp950::CharLength(host.data(), pos, host.size());
        if (length == 1 && host[pos] == '\\')
            host[pos] = '/';
        pos += length;
    }
    return host;
}

#endif
