#include "robot_internet.h"

#include "http_transfer.h"

#include <string>

namespace {

// Long enough for a slow line, short enough that a silent service does not
// keep the user waiting for minutes before the wizard appears.
unsigned long g_timeoutMs = 10000;

// Far beyond any catalogue; a runaway answer must not exhaust memory.
const std::size_t kMaxBodyBytes = 64u * 1024 * 1024;

// Keeps the answer in memory, up to the cap.
class CappedTextSink : public HttpBodySink {
public:
    bool Begin(const HttpResponseHead& head) override
    {
        m_tooLarge = head.lengthKnown && head.contentLength > kMaxBodyBytes;
        return !m_tooLarge;
    }
    bool Write(const char* data, std::size_t count) override
    {
        m_tooLarge = m_body.size() + count > kMaxBodyBytes;
        if (m_tooLarge)
            return false;
        m_body.append(data, count);
        return true;
    }
    bool End() override { return true; }

    std::string m_body;
    bool m_tooLarge = false;
};

const char* Reason(TransferStatus status, bool tooLarge)
{
    switch (status) {
    case TransferStatus::kOk: return "ok";
    case TransferStatus::kOffline: return "offline";
    case TransferStatus::kNotOpened: return "not reached";
    case TransferStatus::kHttpError: return "http error";
    case TransferStatus::kTimedOut: return "timed out";
    case TransferStatus::kCutShort: return "cut short";
    case TransferStatus::kSinkFailed: return tooLarge ? "too large" : "not stored";
    }
    return "failed";
}

}  // namespace

void CRobotInternet::SetTimeout(unsigned long milliseconds)
{
    g_timeoutMs = milliseconds;
}

int CRobotInternet::httpGet(const CString& url, CString& response, int& status, CString& reason)
{
    response.Empty();
    HttpRequest request;
    request.url = static_cast<const char*>(url);
    request.timeoutMs = g_timeoutMs;
    CappedTextSink sink;
    HttpResponseHead head;
    TransferStatus result = HttpTransfer(request, sink, head);
    status = head.status;
    reason = Reason(result, sink.m_tooLarge);
    if (result != TransferStatus::kOk)
        return 0;
    response = CString(std::move(sink.m_body));
    return 1;
}
