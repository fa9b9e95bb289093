/*
 * Wraps FindFirstFileA and FindNextFileA with one entry read ahead. m_next holds the prefetched
 * entry and FindNextFile moves it into m_current, so a caller calls FindNextFile before each
 * entry, the first included.
 */
#include "file_find.h"

#include <cstring>

BOOL CFileFind::FindFile(const char* pattern, DWORD)
{
    Close();
    m_hSearch = ::FindFirstFileA(pattern, &m_next);
    m_bMoreFound = m_hSearch != INVALID_HANDLE_VALUE;
    return m_bMoreFound;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_bMoreFound)
        return FALSE;
    // The move to the last entry returns false, yet m_current then holds that entry.
    m_current = m_next;
    m_bMoreFound = ::FindNextFileA(m_hSearch, &m_next) != FALSE;
    return m_bMoreFound;
}

BOOL CFileFind::IsDots() const
{
    return std::strcmp(m_current.cFileName, ".") == 0 || std::strcmp(m_current.cFileName, "..") == 0;
}

BOOL CFileFind::MatchesMask(DWORD attributes) const
{
    return (m_current.dwFileAttributes & attributes) != 0;
}

CString CFileFind::GetFileName() const
{
    return CString(m_current.cFileName);
}

void CFileFind::Close()
{
    if (m_hSearch != INVALID_HANDLE_VALUE)
        ::FindClose(m_hSearch);
    m_hSearch = INVALID_HANDLE_VALUE;
    m_bMoreFound = false;
}
