// The package download worker: fetches the offer's package, trying its URLs
// in turn, into the target file on a thread of its own, drives the progress
// page's bar and rate line, and tells the page how it ended.
#pragma once

#include <windows.h>

#include "cstring.h"
#include "install/download_result.h"
#include "install/target_path.h"

#include <atomic>

// Received by the progress page. wParam says what happened.
constexpr UINT WM_DOWNLOAD_COMPLETE = WM_USER + 1001;
constexpr WPARAM kDownloadProgressNotice = 2;  // lParam: the internet library's progress record
constexpr WPARAM kDownloadFinished = 4;        // lParam: 0; the package file is closed
constexpr WPARAM kDownloadFailed = 5;          // lParam: 0; the page's DownloadReport says why

// What the worker leaves for the page when it fails. The page shares it with
// the worker and reads it once `failed` is set and kDownloadFailed arrives.
struct DownloadReport {
    CString text;
    CString caption;
    std::atomic<bool> failed{false};
};

// Checks the connection, fetches url into targetPath (continuing a partial
// file of the same URL when the server allows it) and waits at most
// timeoutMs to connect and for each piece of data. With a null window
// nothing is displayed. *httpStatus receives the status of a kHttpError.
int DownloadFile(HWND window, int rateControlId, int progressControlId, const char* url,
                 const char* targetPath, DWORD timeoutMs, int* httpStatus);

// Thread entry point; the argument is the CProgressPage that started it. Ends
// with 0, or with -1 after an exception, which the page reports.
DWORD WINAPI DownloadThreadProc(LPVOID page);
