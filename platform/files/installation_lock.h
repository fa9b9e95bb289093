// A lock per installation folder (a named mutex), held while an upgrade
// stages and commits and while a start recovers one, so that a second
// wizard never rolls back a commit that is still running.
#pragma once

#include <windows.h>

class InstallationLock {
public:
    // Waits until no other process holds the lock of `folder` (a path in
    // the ANSI code page). A holder that died leaves it free.
    explicit InstallationLock(const char* folder);
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;
    ~InstallationLock();

private:
    HANDLE m_mutex = nullptr;
};
