/*
 * Lists the .exe names in the installation folder and finds running processes with those names
 * through a Toolhelp snapshot. The matching and the count limit are left to MatchProductProcesses.
 */
#include "install/process_guard.h"

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

#include "install/process_match.h"
#include "platform/files/file_find.h"
#include "settings/upgrade_settings.h"

namespace {

// The running processes in the snapshot's order; false when no snapshot
// could be taken.
bool TakeProcessList(std::vector<RunningProcess>& processes)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize is set first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry))
        processes.push_back(RunningProcess{entry.th32ProcessID, CString(entry.szExeFile)});
    ::CloseHandle(snapshot);
    return true;
}

}  // namespace

void ListProductExecutables(CStringArray& names)
{
    names.RemoveAll();
    CString appPath;
    ReadAppPath(appPath);

    CFileFind finder;
    BOOL more = finder.FindFile(appPath + "\\*.exe", 0);
    while (more) {
        // more comes from the next search, so the entry just fetched is still handled in this
        // pass.
        more = finder.FindNextFile();
        // A directory whose name ends in .exe is skipped.
        if (finder.IsDots() || finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY))
            continue;
        CString name = finder.GetFileName();
        name.MakeLower();
        names.Add(name);
    }
    finder.Close();
}

int FindRunningProductProcesses(const CStringArray& names, DWORD* processIds)
{
    std::vector<RunningProcess> processes;
    if (!TakeProcessList(processes))
        return 0;
    // processIds needs room for kMaxProcessIds ids, the limit passed on here.
    return MatchProductProcesses(names, processes, processIds, kMaxProcessIds);
}
