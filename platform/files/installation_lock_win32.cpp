#include "installation_lock.h"

#include <cstdio>
#include <string>
#include <zlib.h>

namespace {

// One name for every spelling of the folder: full path, no trailing
// separator, upper case; hashed, since a mutex name may not hold '\'.
std::wstring LockName(const char* folder)
{
    wchar_t full[MAX_PATH * 4];
    std::wstring path;
    int length = MultiByteToWideChar(CP_ACP, 0, folder, -1, full, MAX_PATH * 4);
    path = length > 0 ? full : L"";
    DWORD fullLength = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    if (fullLength > 0 && fullLength < MAX_PATH * 4)
        path = full;
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    if (!path.empty())
        CharUpperBuffW(&path[0], static_cast<DWORD>(path.size()));
    uLong crc = crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(path.data()),
                        path.size() * sizeof(wchar_t));
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\kelvarin-upgrade-%08lx", static_cast<unsigned long>(crc));
    return name;
}

}  // namespace

InstallationLock::InstallationLock(const char* folder)
{
    m_mutex = CreateMutexW(nullptr, FALSE, LockName(folder).c_str());
    // WAIT_ABANDONED also hands the lock over: its holder ended without
    // releasing it, and recovery is what comes next.
    if (m_mutex)
        WaitForSingleObject(m_mutex, INFINITE);
}

InstallationLock::~InstallationLock()
{
    if (m_mutex) {
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
    }
}
