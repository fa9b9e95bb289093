// File status by name, as the window class library offers it. The program
// uses it to learn whether a file exists before it opens it.
#pragma once

#include "win_types.h"

#include <string>

struct CFileStatus {
    BYTE m_attribute = 0;  // CFile::directory and friends
};

class CFile {
public:
    enum Attribute : BYTE { directory = 0x10 };

    // False when nothing of that name exists or the path cannot be resolved.
    static BOOL GetStatus(const char* path, CFileStatus& status);
};

// The path as the host's file functions want it: unchanged on Windows; on
// other hosts every "\" separator becomes "/", so that the program's Windows
// paths work in native builds too.
std::string HostPath(const char* path);
