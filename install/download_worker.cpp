/*
 * Downloads an offer's package on a worker thread and tells the progress page how it ended by
 * posting WM_DOWNLOAD_COMPLETE to its window. DownloadThreadProc copies the page's inputs into a
 * DownloadJob. RunDownload then tries the URLs through TryEachUrl and DownloadFile. A failure's
 * text and caption go into the shared DownloadReport before the message is posted. DownloadFile
 * resumes from a partial file when its resume record allows and streams the body into a
 * PackageFileSink, which also updates the rate line and the progress bar.
 */
#include "install/download_worker.h"

#include "disk_file.h"
#include "install/download_resume.h"
#include "install/mirror_list.h"
#include "install/package_file_sink.h"
#include "install/progress_page.h"
#include "install/transfer_display.h"
#include "platform/inet/http_transfer.h"
#include "resources/resource.h"

#include <cstring>
#include <memory>

namespace {

int ResultOf(TransferStatus status, const PackageFileSink& sink)
{
    switch (status) {
    case TransferStatus::kOk: return kDownloadOk;
    case TransferStatus::kOffline: return kOffline;
    case TransferStatus::kHttpError: return kHttpError;
    case TransferStatus::kTimedOut: return kTimedOut;
    case TransferStatus::kCutShort: return kReadFailed;
    // The sink's own code, such as kFileNotCreated, takes precedence; a sink that fails without
    // one counts as a write failure.
    case TransferStatus::kSinkFailed: return sink.Failure() ? sink.Failure() : kFileNotWritten;
    case TransferStatus::kNotOpened: break;
    }
    return kUrlNotOpened;
}

// Where a continued download starts: after the partial file of an earlier
// run of the same URL, or at 0.
std::uint64_t ResumeOffsetFor(const std::string& url, const std::string& path, ResumeRecord& record)
{
    const std::size_t kMaxRecordSize = 4096;
    std::string text;
    // A missing, oversized or unreadable record leaves found false, and ResumeOffset then returns
    // 0.
    bool found = ReadSmallFile(PackageFileSink::RecordPath(path).c_str(), kMaxRecordSize, text) &&
                 ParseResumeRecord(text, record);
    std::uint64_t partialSize = 0;
    // Without a partial file there is nothing to continue, whatever the record says.
    if (!FileSizeOf(path.c_str(), partialSize))
        return 0;
    return ResumeOffset(record, found, url, partialSize);
}

// The inputs of one worker, read from the page once, at its start.
struct DownloadJob {
    CStringArray urls;
    CString targetPath;
    HWND window = nullptr;
    DWORD timeoutMs = 0;
    std::shared_ptr<DownloadReport> report;
};

void ReportFailure(const DownloadJob& job, const CString& text, const CString& caption)
{
    job.report->text = text;
    job.report->caption = caption;
    // The report is filled in before the message is posted, so the page finds the text once the
    // message arrives.
    job.report->failed = true;
    PostMessageA(job.window, WM_DOWNLOAD_COMPLETE, kDownloadFailed, 0);
}

void RunDownload(const DownloadJob& job)
{
    DownloadOutcome outcome = TryEachUrl(job.urls, [&job](int index, const CString& url) {
        // The first URL keeps the display it started with; later ones start from an empty bar and
        // rate line.
        if (index > 0)  // the bar and the rate line start again for each URL
            TransferDisplay(job.window, IDC_RATE, IDC_PROGRESS).Clear();
        DownloadOutcome one;
        one.result = DownloadFile(job.window, IDC_RATE, IDC_PROGRESS, url, job.targetPath, job.timeoutMs,
                                  &one.httpStatus);
        return one;
    });
    if (outcome.result == kDownloadOk)
        PostMessageA(job.window, WM_DOWNLOAD_COMPLETE, kDownloadFinished, 0);
    else
        ReportFailure(job, DownloadFailureText(outcome.result, outcome.httpStatus, job.targetPath), "錯誤");
}

}  // namespace

int DownloadFile(HWND window, int rateControlId, int progressControlId, const char* url,
                 const char* targetPath, DWORD timeoutMs, int* httpStatus)
{
    // A cut URL or path would fetch or write something else.
    if (std::strlen(url) > static_cast<std::size_t>(kMaxDownloadText) ||
        std::strlen(targetPath) > static_cast<std::size_t>(kMaxDownloadText))
        return kUrlNotOpened;

    ResumeRecord record;
    std::uint64_t offset = ResumeOffsetFor(url, targetPath, record);
    TransferDisplay display(window, rateControlId, progressControlId);
    // At most two passes: a retry sets offset to 0, and the retry condition needs offset above 0.
    for (;;) {
        HttpRequest request;
        request.url = url;
        request.timeoutMs = timeoutMs;
        if (offset > 0)
            request.extraHeaders = ResumeHeaders(offset, record.validator);
        // A new sink for each pass, opened at the current offset, so the retry writes the file
        // from its start.
        PackageFileSink sink(targetPath, url, offset, display);
        HttpResponseHead head;
        TransferStatus status = HttpTransfer(request, sink, head);
        // A 416 means the requested range could not be served, so the partial file is not worth
        // keeping.
        bool refused = status == TransferStatus::kHttpError && head.status == 416;
        if (offset > 0 && (sink.RefetchWanted() || refused)) {
            offset = 0;  // the rest was not sent as asked: all of it, once
            continue;
        }
        display.Finish();
        *httpStatus = head.status;
        return ResultOf(status, sink);
    }
}

DWORD WINAPI DownloadThreadProc(LPVOID param)
{
    const CProgressPage& page = *static_cast<const CProgressPage*>(param);
    DownloadJob job;
    // The window and report are set before the try block, so the catch handler can still post the
    // failure.
    job.window = page.m_hWnd;
    job.report = page.m_downloadReport;
    try {
        // Copying the URLs and path happens inside the try block, so an exception during copying
        // also reaches the failure report.
        job.urls = page.m_packageUrls;
        job.targetPath = page.m_targetPath;
        job.timeoutMs = page.m_downloadTimeoutMs;
        RunDownload(job);
        return 0;
    } catch (...) {
        ReportFailure(job, "升級程式電傳出錯！", "自動升級");
        return static_cast<DWORD>(-1);
    }
}
