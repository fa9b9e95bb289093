// A Windows program started by a test. It is killed when the object goes,
// so a failing test never leaves a process behind.
#pragma once

#include "wait.h"

#include <string>
#include <vector>
#include <windows.h>

namespace uidriver {

class AppProcess {
public:
    AppProcess() = default;
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;
    ~AppProcess();

    // Starts exe with the arguments, in the working directory (the driver's
    // own when empty). False when the program cannot be started.
    bool Start(const std::string& exe, const std::string& arguments = "",
               const std::string& workingDirectory = "");

    // Takes over a process that something else started (the object then
    // kills it too). False when it cannot be opened.
    bool Attach(DWORD id);

    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process; }
    bool IsRunning() const;
    bool WaitForExit(unsigned timeoutMs = kDefaultTimeoutMs) const;
    void Kill();
    // The exit code of an ended process; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    // The command line the process was started with, as it received it.
    std::string CommandLine() const;

private:
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};

// How many running processes have this executable name (case ignored),
// and their ids.
int RunningProcessCount(const std::string& exeName);
std::vector<DWORD> RunningProcessIds(const std::string& exeName);

}  // namespace uidriver
