/*
 * Wraps the Win32 calls that test this process's rights and start an elevated copy through the
 * shell. The handle that StartElevated stores in *process is the one that WaitForProcessEnd later
 * waits on and closes.
 */
#include "process_rights.h"

#include <shellapi.h>

bool CanCreateFilesIn(const CString& folder)
{
    CString probe;
    probe.Format("%s\\kelvarin-write-probe-%lu.tmp", static_cast<const char*>(folder), GetCurrentProcessId());
    // A probe that already exists makes CREATE_NEW fail with another error, so that case answers
    // true. FILE_FLAG_DELETE_ON_CLOSE removes the probe when the handle closes.
    HANDLE file = ::CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() != ERROR_ACCESS_DENIED;
    ::CloseHandle(file);  // deletes the probe
    return true;
}

bool IsProcessElevated()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    bool elevated = ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                    elevation.TokenIsElevated != 0;
    ::CloseHandle(token);
    return elevated;
}

CString OwnProgramPath()
{
    char path[MAX_PATH * 4];
    DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return CString();
    return CString(path, static_cast<int>(length));
}

CString OwnProgramFolder()
{
    CString path = OwnProgramPath();
    int slash = -1;
    // Keeps the position of the last backslash: "C:\App\prog.exe" gives "C:\App", and an empty
    // path gives an empty folder.
    for (int at = path.Find('\\'); at >= 0; at = path.Find('\\', at + 1))
        slash = at;
    return slash < 0 ? CString() : path.Left(slash);
}

DWORD StartElevated(HWND owner, const CString& program, const CString& parameters, HANDLE* process)
{
    SHELLEXECUTEINFOA start = {};
    start.cbSize = sizeof start;
    // NOCLOSEPROCESS returns the process handle in hProcess, NOASYNC finishes the launch before
    // the call returns, and FLAG_NO_UI keeps the shell from showing its own error boxes.
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.hwnd = owner;
    start.lpVerb = "runas";
    start.lpFile = program;
    start.lpParameters = parameters;
    start.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&start)) {
        DWORD error = ::GetLastError();
        // An error of zero becomes ERROR_GEN_FAILURE, so that 0 keeps meaning a start.
        return error != 0 ? error : ERROR_GEN_FAILURE;
    }
    if (start.hProcess == nullptr)
        return ERROR_GEN_FAILURE;
    *process = start.hProcess;
    return 0;
}

DWORD WaitForProcessEnd(HANDLE process)
{
    // WAIT_OBJECT_0 + 1 means input is queued: its messages are dispatched and the wait resumes.
    // The process ending, or a failed wait, leaves the loop.
    while (::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    DWORD code = static_cast<DWORD>(-1);
    ::GetExitCodeProcess(process, &code);
    ::CloseHandle(process);
    return code;
}
