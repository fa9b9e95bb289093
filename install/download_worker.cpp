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
    bool found = ReadSmallFile(PackageFileSink::RecordPath(path).c_str(), kMaxRecordSize, text) &&
                 ParseResumeRecord(text, record);
    std::uint64_t partialSize = 0;
    if (!FileSizeOf(path.c_str(), partialSize))
        return 0;
    return ResumeOffset(record, found, url, partialSize);
}

// The inputs of one worker, read from the page once, at its start.
struct DownloadJob {
    CStringArray urls;
    PackageDownload download;  // for each URL in turn
    unsigned char expectedSha256[32] = {};
    std::shared_ptr<DownloadReport> report;
};

void ReportFailure(const DownloadJob& job, const CString& text, const CString& caption)
{
    job.report->text = text;
    job.report->caption = caption;
    job.report->failed = true;
    PostMessageA(job.download.window, WM_DOWNLOAD_COMPLETE, kDownloadFailed, 0);
}

void RunDownload(const DownloadJob& job)
{
    FileHold package;
    DownloadOutcome outcome = TryEachUrl(job.urls, [&](int index, const CString& url) {
        PackageDownload download = job.download;
        download.url = url;
        if (index > 0)  // the bar and the rate line start again for each URL
            TransferDisplay(download.window, download.rateControlId, download.progressControlId).Clear();
        DownloadOutcome one;
        one.result = DownloadFile(download, &one.httpStatus, &package);
        return one;
    });
    if (outcome.result != kDownloadOk) {
        ReportFailure(job, DownloadFailureText(outcome.result, outcome.httpStatus, job.download.targetPath), "錯誤");
        return;
    }
    job.report->package = std::move(package);
    job.report->finished = true;
    PostMessageA(job.download.window, WM_DOWNLOAD_COMPLETE, kDownloadFinished, 0);
}

}  // namespace

int DownloadFile(const PackageDownload& download, int* httpStatus, FileHold* hold)
{
    // A cut URL or path would fetch or write something else.
    if (download.url.GetLength() > kMaxDownloadText || download.targetPath.GetLength() > kMaxDownloadText)
        return kUrlNotOpened;

    const std::string url = download.url.str();
    const std::string path = download.targetPath.str();
    ResumeRecord record;
    std::uint64_t offset = ResumeOffsetFor(url, path, record);
    TransferDisplay display(download.window, download.rateControlId, download.progressControlId);
    for (;;) {
        HttpRequest request;
        request.url = url;
        request.timeoutMs = download.timeoutMs;
        if (offset > 0)
            request.extraHeaders = ResumeHeaders(offset, record.validator);
        PackageFileSink sink(path, url, offset, download.expectedSha256, display);
        HttpResponseHead head;
        TransferStatus status = HttpTransfer(request, sink, head);
        bool refused = status == TransferStatus::kHttpError && head.status == 416;
        // The rest was not sent as asked, or what was kept does not add up
        // to the package: all of it, once.
        if (offset > 0 && (sink.RefetchWanted() || refused || sink.Failure() == kCheckFailed)) {
            offset = 0;
            continue;
        }
        display.Finish();
        *httpStatus = head.status;
        int result = ResultOf(status, sink);
        if (result == kDownloadOk)
            *hold = sink.TakeHold();
        return result;
    }
}

DWORD WINAPI DownloadThreadProc(LPVOID param)
{
    const CProgressPage& page = *static_cast<const CProgressPage*>(param);
    DownloadJob job;
    job.download.window = page.m_hWnd;
    job.report = page.m_downloadReport;
    try {
        job.urls = page.m_packageUrls;
        job.download.rateControlId = IDC_RATE;
        job.download.progressControlId = IDC_PROGRESS;
        job.download.targetPath = page.m_targetPath;
        job.download.timeoutMs = page.m_downloadTimeoutMs;
        if (page.m_checkPackage) {
            std::memcpy(job.expectedSha256, page.m_packageSha256, sizeof job.expectedSha256);
            job.download.expectedSha256 = job.expectedSha256;
        }
        RunDownload(job);
        return 0;
    } catch (...) {
        ReportFailure(job, "升級程式電傳出錯！", "自動升級");
        return static_cast<DWORD>(-1);
    }
}
