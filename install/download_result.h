// How one package download ended, and what the user is told when every
// package URL of the offer has failed.
#pragma once

#include "cstring.h"

// Results of DownloadFile.
enum DownloadResult {
    kDownloadOk = 0,
    kUrlNotOpened = 1,     // no connection, or the URL or target path is too long
    kFileNotCreated = 2,
    kReadFailed = 3,       // a failed read, or a body cut short
    kOffline = 4,          // offline, or no Internet session
    kHttpError = 5,        // a status other than 2xx
    kTimedOut = 6,         // no answer or no data for the whole time-out
    kFileNotWritten = 7,   // a short write, or a failed flush or close
};

// A failure on this machine: another package URL would fail the same way.
bool IsLocalFailure(int result);

// "電傳升級包失敗：" and the reason of result; httpStatus for kHttpError,
// path for the file failures.
CString DownloadFailureText(int result, int httpStatus, const CString& path);
