// The internet library's download side: its initialisation and the download
// object that the progress page registers with. The program downloads the
// package itself (install/download_worker.h); this object transfers nothing
// and so never sends a notice.
#pragma once

#include <windows.h>

// Initialises the library before its first use; returns non-zero. Released
// by TE_CleanupLibrary.
int TE_InitLibrary();
void TE_CleanupLibrary();

class CHttpDownload {
public:
    CHttpDownload() = default;
    virtual ~CHttpDownload() = default;
    CHttpDownload(const CHttpDownload&) = delete;
    CHttpDownload& operator=(const CHttpDownload&) = delete;

    // Notices of this object would reach window as message, with wParam 2 and
    // the address of a progress record {unused, total, received}; enable
    // non-zero turns them on.
    void SetNotifyWnd(HWND window, UINT message, int enable);

private:
    HWND m_notifyWindow = nullptr;
    UINT m_notifyMessage = 0;
    int m_notifyEnabled = 0;
};
