// A Windows program started by a test. It is killed when the object goes,
// so a failing test never leaves a process behind.
#pragma once

#include "wait.h"

#include <string>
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

    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process; }
    bool IsRunning() const;
    bool WaitForExit(unsigned timeoutMs = kDefaultTimeoutMs) const;
    void Kill();

private:
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};

// How many running processes have this executable name (case ignored).
int RunningProcessCount(const std::string& exeName);

}  // namespace uidriver
