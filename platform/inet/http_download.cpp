#include "http_download.h"

// WinInet, which both the catalogue query and the package download use,
// needs no process-wide set-up or release.
int TE_InitLibrary()
{
    return 1;
}

void TE_CleanupLibrary()
{
}

void CHttpDownload::SetNotifyWnd(HWND window, UINT message, int enable)
{
    m_notifyWindow = window;
    m_notifyMessage = message;
    m_notifyEnabled = enable;
}
