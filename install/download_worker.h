// The package download worker: fetches the offer's package, trying its URLs
// in turn, into the target file on a thread of its own, drives the progress
// page's bar and rate line, and tells the page how it ended.
#pragma once

#include <windows.h>

#include "cstring.h"
#include "disk_file.h"
#include "install/download_result.h"
#include "install/target_path.h"

#include <atomic>

// Received by the progress page. wParam says what happened.
constexpr UINT WM_DOWNLOAD_COMPLETE = WM_USER + 1001;
constexpr WPARAM kDownloadProgressNotice = 2;  // lParam: the internet library's progress record
constexpr WPARAM kDownloadFinished = 4;        // lParam: 0; the package is complete and held
constexpr WPARAM kDownloadFailed = 5;          // lParam: 0; the page's DownloadReport says why

// What the worker leaves for the page when it fails. The page shares it with
// the worker and reads it once `failed` is set and kDownloadFailed arrives.
struct DownloadReport {
    CString text;
    CString caption;
    std::atomic<bool> failed{false};
    // The package, held open from its check until it has been unpacked.
    FileHold package;
    std::atomic<bool> finished{false};
};

// One package URL to fetch, and where to.
struct PackageDownload {
    HWND window = nullptr;  // shows the bar and the rate line; null: nothing shown
    int rateControlId = 0;
    int progressControlId = 0;
    CString url;
    CString targetPath;
    DWORD timeoutMs = 30000;  // to connect, and for each piece of data
    const unsigned char* expectedSha256 = nullptr;  // what the file must hash to; null: no check
};

// Checks the connection and fetches the URL into the target path,
// continuing a partial file of the same URL when the server allows it; a
// continued file that fails its check is fetched once more from its start.
// *httpStatus receives the status of a kHttpError. On success *hold keeps
// the file open so that nobody can change it until it is released.
int DownloadFile(const PackageDownload& download, int* httpStatus, FileHold* hold);

// Thread entry point; the argument is the CProgressPage that started it. Ends
// with 0, or with -1 after an exception, which the page reports.
DWORD WINAPI DownloadThreadProc(LPVOID page);
