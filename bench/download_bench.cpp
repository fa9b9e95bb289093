// Times one package download by DownloadFile on a worker thread, as the
// progress page runs it, optionally with the page's bar and rate line in a
// window that the main thread serves. Prints one line of figures:
//   result=<code> bytes=<size> seconds=<transfer time> peak_kb=<peak working set>
// Usage: download_bench URL TARGET [--window] [--sha256 HEX]
// With --sha256 the package is hashed as it arrives and checked against HEX.
#include "install/download_worker.h"

#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>

namespace {

// The control ids that the worker's PackageDownload names for its rate line and bar;
// CreatePageWindow gives its children the same ids.
const int kRateId = 1014;
const int kProgressId = 1012;
// Posted by the worker to the main thread's queue; it ends main's message loop.
const UINT kWorkerDone = WM_APP + 1;
const DWORD kTimeoutMs = 30000;

// Shared by main and the worker. Main fills the inputs before CreateThread, the worker writes
// result and seconds, and main reads them only after WaitForSingleObject.
struct Job {
    const char* url;
    const char* target;
    HWND window = nullptr;  // null: no display
    DWORD mainThread = 0;
    const unsigned char* expectedSha256 = nullptr;
    int result = 0;
    double seconds = 0;
};

// Times DownloadFile with the performance counter, from before the PackageDownload is set up until
// DownloadFile returns; seconds is the tick difference divided by the frequency.
DWORD WINAPI RunDownload(LPVOID param)
{
    Job& job = *static_cast<Job*>(param);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    PackageDownload download;
    download.window = job.window;
    download.rateControlId = kRateId;
    download.progressControlId = kProgressId;
    download.url = job.url;
    download.targetPath = job.target;
    download.timeoutMs = kTimeoutMs;
    download.expectedSha256 = job.expectedSha256;
    int httpStatus = 0;
    FileHold hold;
    job.result = DownloadFile(download, &httpStatus, &hold);
    QueryPerformanceCounter(&end);
    job.seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    // Posted only after result and seconds are written, so main's loop ends once they are final.
    PostThreadMessageA(job.mainThread, kWorkerDone, 0, 0);
    return 0;
}

// Creates a top-level STATIC window holding the caption, a 0–100 progress bar and an empty rate
// line, then paints it once with UpdateWindow before main starts the worker.
HWND CreatePageWindow()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    // The progress bar class must be registered before CreateWindowExA can make the bar.
    InitCommonControlsEx(&controls);
    HWND window = CreateWindowExA(0, "STATIC", "download bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, 500, 200, nullptr, nullptr, nullptr, nullptr);
    // Painted before the download, as the page's caption is.
    CreateWindowExA(0, "STATIC", "升級進度:", WS_CHILD | WS_VISIBLE, 20, 0, 400, 16, window,
                    nullptr, nullptr, nullptr);
    CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 400, 22, window,
                    reinterpret_cast<HMENU>(kProgressId), nullptr, nullptr);
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 60, 400, 16, window,
                    reinterpret_cast<HMENU>(kRateId), nullptr, nullptr);
    SendDlgItemMessageA(window, kProgressId, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    UpdateWindow(window);
    return window;
}

long long FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return -1;
    // Joins the two 32-bit halves of the size; -1 when the target's attributes cannot be read.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

// Takes exactly 64 characters and reads them two at a time with %2x into 32 bytes; any pair that
// sscanf cannot read fails the whole text.
bool ParseHex(const char* hex, unsigned char (&bytes)[32])
{
    if (std::strlen(hex) != 64)
        return false;
    for (int i = 0; i < 32; ++i) {
        unsigned value = 0;
        if (std::sscanf(hex + 2 * i, "%2x", &value) != 1)
            return false;
        bytes[i] = static_cast<unsigned char>(value);
    }
    return true;
}

int main(int argc, char** argv)
{
    Job job;
    unsigned char sha256[32];
    // Fewer than two arguments, an unknown option, or --sha256 without a readable 64-digit value
    // prints the usage line and exits with 2. Options start at argv[3].
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            job.window = CreatePageWindow();
        else if (std::strcmp(argv[i], "--sha256") == 0 && i + 1 < argc && ParseHex(argv[++i], sha256))
            job.expectedSha256 = sha256;
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: download_bench URL TARGET [--window] [--sha256 HEX]\n");
        return 2;
    }
    job.url = argv[1];
    job.target = argv[2];
    job.mainThread = GetCurrentThreadId();

    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before the worker posts
    HANDLE worker = CreateThread(nullptr, 0, RunDownload, &job, 0, nullptr);
    // Dispatches the window's messages until kWorkerDone arrives; a GetMessageA result of 0 or -1
    // also ends the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != kWorkerDone) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Waits for the worker to end before job is read.
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);

    // The peak working set covers the whole process, including the window.
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("result=%d bytes=%lld seconds=%.3f peak_kb=%llu\n", job.result, FileSize(job.target),
                job.seconds, static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
    if (job.window)
        DestroyWindow(job.window);
    // The exit code is DownloadFile's result.
    return job.result;
}
