// The package download worker: fetches the first package URL with WinInet
// into the target file on a thread of its own, drives the progress page's bar
// and rate line, and posts WM_DOWNLOAD_COMPLETE when the file is complete.
#pragma once

#include <windows.h>
#include <wininet.h>

// Received by the progress page. wParam says what happened.
constexpr UINT WM_DOWNLOAD_COMPLETE = WM_USER + 1001;
constexpr WPARAM kDownloadProgressNotice = 2;  // lParam: the internet library's progress record
constexpr WPARAM kDownloadFinished = 4;        // lParam: 0; the package file is closed

// Results of DownloadFile and TransferUrlToFile.
enum DownloadResult {
    kDownloadOk = 0,
    kUrlNotOpened = 1,    // also: URL or target path longer than kMaxDownloadText
    kFileNotCreated = 2,
    kReadFailed = 3,
    kOffline = 4,         // offline, or no Internet session
};

// The worker keeps its URL and target path in texts of this many characters.
constexpr int kMaxDownloadText = 255;

// Checks the connection, opens a session, transfers url into targetPath and
// closes the session. With a null window nothing is displayed.
int DownloadFile(HWND window, int rateControlId, int progressControlId,
                 const char* url, const char* targetPath);

// Opens url on session, writes the whole body (whatever the HTTP status) to
// targetPath and updates the window's bar and rate line after every chunk.
int TransferUrlToFile(HINTERNET session, const char* url, const char* targetPath,
                      HWND window, int rateControlId, int progressControlId);

// Thread entry point; the argument is the CProgressPage that started it. Ends
// with 0, or with -1 after an exception, which it reports in a message box.
DWORD WINAPI DownloadThreadProc(LPVOID page);
