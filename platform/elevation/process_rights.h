// This program's rights on Windows: whether it may write into a folder,
// whether it runs elevated, and starting an elevated copy of itself.
#pragma once

#include <windows.h>

#include "cstring.h"

// False only when Windows refuses to create a file in the folder (access
// denied); a probe file is created and deleted again. Other failures (no
// such folder) answer true: the elevation would not help, and the download
// reports what it cannot write.
bool CanCreateFilesIn(const CString& folder);

// The process runs with an elevated (administrator) token.
bool IsProcessElevated();

// The full path of this program, and the folder that holds it (no trailing
// "\").
CString OwnProgramPath();
CString OwnProgramFolder();

// Asks Windows to start the program elevated ("runas"), the prompt owned by
// owner. 0 when it started (*process then holds its handle), else the error:
// ERROR_CANCELLED when the user declined.
DWORD StartElevated(HWND owner, const CString& program, const CString& parameters, HANDLE* process);

// Waits for the process to end while the thread's windows go on receiving
// their messages, closes its handle and returns its exit code.
DWORD WaitForProcessEnd(HANDLE process);
