/*
 * Turns a DownloadResult code into two things: whether another URL is worth trying, and the text
 * shown to the user. Any code the switch does not name, including kUrlNotOpened, gets the default
 * reason.
 */
#include "download_result.h"

#include <cstdio>

bool IsLocalFailure(int result)
{
    return result == kFileNotCreated || result == kFileNotWritten;
}

CString DownloadFailureText(int result, int httpStatus, const CString& path)
{
    CString reason;
    switch (result) {
    case kHttpError: {
        char code[16];
        std::snprintf(code, sizeof code, "%d", httpStatus);
        reason = CString("伺服器回應 HTTP ") + code;
        break;
    }
    case kReadFailed: reason = "連線中斷"; break;
    case kTimedOut: reason = "伺服器沒有回應"; break;
    case kOffline: reason = "電腦沒有連上網路"; break;
    case kFileNotCreated:
    case kFileNotWritten: reason = "無法寫入 " + path; break;
    default: reason = "無法連線到伺服器"; break;
    }
    return "電傳升級包失敗：" + reason;
}
