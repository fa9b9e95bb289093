/*
 * Owns at most one process handle with its id. Start and Attach each kill whatever was held
 * before, Kill terminates a still-running process and releases the handle, and the destructor
 * calls Kill. The queries work on the held handle. CommandLine reads the target's memory through
 * its process environment block. The free functions find processes by executable name in a
 * toolhelp snapshot.
 */
#include "app_process.h"

#include <tlhelp32.h>
#include <winternl.h>
#include <vector>

namespace uidriver {

AppProcess::~AppProcess()
{
    Kill();
}

bool AppProcess::Start(const std::string& exe, const std::string& arguments,
                       const std::string& workingDirectory)
{
    Kill();
    // The quotes keep an exe path with spaces as one argument. CreateProcessA takes a writable
    // command line, hence the null-terminated copy.
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(exe.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.empty() ? nullptr : workingDirectory.c_str(),
                        &startup, &info))
        return false;
    // Only the process handle is kept, so the thread handle is closed at once.
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_id = info.dwProcessId;
    return true;
}

bool AppProcess::Attach(DWORD id)
{
    Kill();
    // These rights cover the later calls: memory reads for CommandLine, termination for Kill, and
    // synchronize for the waits.
    m_process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE |
                                PROCESS_VM_OPERATION | PROCESS_VM_WRITE,
                            FALSE, id);
    // On failure the id goes back to 0, matching the null handle.
    m_id = m_process ? id : 0;
    return m_process != nullptr;
}

DWORD AppProcess::ExitCode() const
{
    // STILL_ACTIVE is also returned when no process is held.
    DWORD code = STILL_ACTIVE;
    if (m_process)
        GetExitCodeProcess(m_process, &code);
    return code;
}

// From the process's environment block: its parameters' CommandLine.
std::string AppProcess::CommandLine() const
{
    // A nonzero NTSTATUS means failure. Every failure below yields "".
    PROCESS_BASIC_INFORMATION basic = {};
    if (!m_process ||
        NtQueryInformationProcess(m_process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return "";
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS parameters = {};
    if (!ReadProcessMemory(m_process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(m_process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return "";
    // Length is in bytes, so 20 bytes give 10 wide characters.
    std::wstring wide(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(m_process, parameters.CommandLine.Buffer, &wide[0], parameters.CommandLine.Length, nullptr))
        return "";
    // The first call only measures the result in the ANSI code page; the second converts into a
    // buffer of that size.
    int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &text[0], size, nullptr, nullptr);
    return text;
}

bool AppProcess::IsRunning() const
{
    // A zero timeout only polls, never blocks.
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool AppProcess::WaitForExit(unsigned timeoutMs) const
{
    // Holding no process counts as already exited.
    return !m_process || WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0;
}

void AppProcess::Kill()
{
    if (!m_process)
        return;
    if (IsRunning()) {
        TerminateProcess(m_process, 1);
        // Waits until the termination has taken effect before the handle is closed.
        WaitForSingleObject(m_process, kDefaultTimeoutMs);
    }
    CloseHandle(m_process);
    m_process = nullptr;
    m_id = 0;
}

int RunningProcessCount(const std::string& exeName)
{
    return static_cast<int>(RunningProcessIds(exeName).size());
}

std::vector<DWORD> RunningProcessIds(const std::string& exeName)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    // Only the executable file name is compared, not the path, ignoring case.
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0)
            ids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

}  // namespace uidriver
