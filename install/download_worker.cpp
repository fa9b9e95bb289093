#include "install/download_worker.h"

#include "install/progress_page.h"
#include "install/transfer_display.h"
#include "resources/resource.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstring>

namespace {

const char kAcceptHeader[] = "Accept: */*\r\n\r\n";
// Always from the server, never into the cache, with a no-cache pragma.
const DWORD kOpenUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
const DWORD kChunkSize = 16384;
const DWORD kFirstElapsedMs = 10;

// Copies text into a worker text; false when it does not fit, so that a cut
// URL or path is never used.
bool CopyWorkerText(char (&copy)[kMaxDownloadText + 1], const char* text)
{
    if (std::strlen(text) > static_cast<std::size_t>(kMaxDownloadText))
        return false;
    std::strcpy(copy, text);
    return true;
}

int WriteBody(HINTERNET request, FILE* file, HWND window, int rateControlId, int progressControlId)
{
    DWORD total = 0;
    DWORD length = sizeof total;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &total, &length, nullptr))
        total = 0;

    char buffer[kChunkSize];
    TransferDisplay display(window, rateControlId, progressControlId);
    DWORD received = 0;
    DWORD elapsedMs = kFirstElapsedMs;
    DWORD start = timeGetTime();
    for (;;) {
        DWORD count = 0;
        if (!InternetReadFile(request, buffer, kChunkSize, &count)) {
            display.Finish();
            std::fclose(file);
            return kReadFailed;
        }
        if (count == 0) {
            display.Finish();
            if (received < total) {
                // The connection ended before the announced length, which
                // WinInet reports as a normal end: the package is incomplete.
                std::fclose(file);
                return kReadFailed;
            }
            std::fflush(file);
            std::fclose(file);
            return kDownloadOk;
        }
        std::fwrite(buffer, 1, count, file);
        received += count;
        display.Update(received, total, elapsedMs);
        elapsedMs = timeGetTime() - start;
        if (elapsedMs == 0)
            elapsedMs = kFirstElapsedMs;
    }
}

}  // namespace

int TransferUrlToFile(HINTERNET session, const char* url, const char* targetPath,
                      HWND window, int rateControlId, int progressControlId)
{
    HINTERNET request = InternetOpenUrlA(session, url, kAcceptHeader, std::strlen(kAcceptHeader),
                                         kOpenUrlFlags, 0);
    if (!request)
        return kUrlNotOpened;
    int result = kFileNotCreated;
    if (FILE* file = std::fopen(targetPath, "wb"))
        result = WriteBody(request, file, window, rateControlId, progressControlId);
    InternetCloseHandle(request);
    return result;
}

int DownloadFile(HWND window, int rateControlId, int progressControlId,
                 const char* url, const char* targetPath)
{
    char urlCopy[kMaxDownloadText + 1];
    char pathCopy[kMaxDownloadText + 1];
    if (!CopyWorkerText(urlCopy, url) || !CopyWorkerText(pathCopy, targetPath))
        return kUrlNotOpened;

    DWORD state = 0;
    InternetGetConnectedState(&state, 0);
    if (state & INTERNET_CONNECTION_OFFLINE)
        return kOffline;

    char agent[32];
    std::snprintf(agent, sizeof agent, "Agent%ld", static_cast<long>(timeGetTime()));
    DWORD accessType = (state & INTERNET_CONNECTION_PROXY) ? INTERNET_OPEN_TYPE_PRECONFIG
                                                           : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
    HINTERNET session = InternetOpenA(agent, accessType, nullptr, nullptr, 0);
    if (!session)
        return kOffline;
    int result = TransferUrlToFile(session, urlCopy, pathCopy, window, rateControlId, progressControlId);
    InternetCloseHandle(session);
    return result;
}

DWORD WINAPI DownloadThreadProc(LPVOID param)
{
    try {
        const CProgressPage& page = *static_cast<const CProgressPage*>(param);
        CString url = page.m_packageUrls[0];
        CString targetPath = page.m_targetPath;
        HWND window = page.m_hWnd;
        if (DownloadFile(window, IDC_RATE, IDC_PROGRESS, url, targetPath) == kDownloadOk)
            PostMessageA(window, WM_DOWNLOAD_COMPLETE, kDownloadFinished, 0);
        return 0;
    } catch (...) {
        MessageBoxA(nullptr, "升級程式電傳出錯！", "自動升級", MB_OK);
        return static_cast<DWORD>(-1);
    }
}
