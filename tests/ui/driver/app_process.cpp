#include "app_process.h"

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
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_id = info.dwProcessId;
    return true;
}

bool AppProcess::IsRunning() const
{
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool AppProcess::WaitForExit(unsigned timeoutMs) const
{
    return !m_process || WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0;
}

void AppProcess::Kill()
{
    if (!m_process)
        return;
    if (IsRunning()) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, kDefaultTimeoutMs);
    }
    CloseHandle(m_process);
    m_process = nullptr;
    m_id = 0;
}

}  // namespace uidriver
