// Directory search over one wildcard pattern. After FindFile, each
// FindNextFile moves to the next entry; it returns false when the entry it
// moved to is the last one.
#pragma once

#include <windows.h>

#include "cstring.h"

class CFileFind {
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    ~CFileFind() { Close(); }

    // True when at least one entry matches; the second argument is unused.
    BOOL FindFile(const char* pattern, DWORD unused = 0);
    BOOL FindNextFile();

    BOOL IsDots() const;
    BOOL MatchesMask(DWORD attributes) const;
    CString GetFileName() const;

    void Close();

private:
    HANDLE m_hSearch = INVALID_HANDLE_VALUE;
    bool m_bMoreFound = false;  // m_next holds an entry not yet moved to
    WIN32_FIND_DATAA m_current = {};
    WIN32_FIND_DATAA m_next = {};
};
