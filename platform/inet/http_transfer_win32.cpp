/*
 * Runs one blocking HTTP or HTTPS GET through WinINet and streams the answer into the caller's
 * sink. HttpTransfer drives the steps in order. Send parses the URL and opens the session,
 * connection and request handles into an Exchange. ReadHead then reads the status, length and
 * validator headers, and ReadBody copies the body chunk by chunk. The sink gets Begin once with
 * the head, Write for each chunk, and End only after the read loop finishes with no shortfall
 * against a known length. Each failing step maps to a TransferStatus, and the Exchange closes the
 * handles on every return.
 */
#include "http_transfer.h"

#include <wininet.h>
#include <mmsystem.h>

#include <cstdio>
#include <memory>

namespace {

// Lets unique_ptr close a WinINet handle when it is reset or goes out of scope.
struct InternetHandleCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleCloser>;

// Always from the server, never into the cache, with a no-cache pragma.
const DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
const char kAcceptHeader[] = "Accept: */*\r\n";

// Set on every handle: which one an implementation reads them from varies.
void SetTimeouts(HINTERNET handle, DWORD timeoutMs)
{
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                         INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}) {
        // A fresh copy for each option, because InternetSetOptionA takes the value through a
        // pointer.
        DWORD timeout = timeoutMs;
        InternetSetOptionA(handle, option, &timeout, sizeof(timeout));
    }
}

// The library's error codes for a stall vary, so a failed wait that took the
// whole time-out is a time-out, whatever it says.
class WaitClock {
public:
    explicit WaitClock(DWORD timeoutMs) : m_timeoutMs(timeoutMs), m_start(timeGetTime()) {}
    // Unsigned subtraction keeps the elapsed time right across a timeGetTime wrap. The threshold
    // is 90 % of the time-out: with 10000 ms, a failure after 9000 ms or more counts as timed out.
    bool RanOut() const { return timeGetTime() - m_start >= m_timeoutMs - m_timeoutMs / 10; }

private:
    DWORD m_timeoutMs;
    DWORD m_start;
};

std::string QueryText(HINTERNET request, DWORD info)
{
    // A header that is missing or longer than 512 bytes makes HttpQueryInfoA fail and reads as
    // empty text. On success, size holds the length without the terminator.
    char text[512];
    DWORD size = sizeof(text);
    if (!HttpQueryInfoA(request, info, text, &size, nullptr))
        return std::string();
    return std::string(text, size);
}

bool QueryNumber(HINTERNET request, DWORD info, std::uint64_t& value)
{
    std::string text = QueryText(request, info);
    // Only 1 to 19 plain digits pass, so stoull can neither throw nor overflow, since 19 digits
    // stay below 2^64. For example "1234" gives 1234, while "-5" or " 12" is rejected.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

HttpResponseHead ReadHead(HINTERNET request)
{
    HttpResponseHead head;
    std::uint64_t status = 0;
    // A missing or non-numeric status leaves head.status at its default.
    if (QueryNumber(request, HTTP_QUERY_STATUS_CODE, status))
        head.status = static_cast<int>(status);
    // lengthKnown is false when there is no usable Content-Length, and ReadBody then cannot detect
    // a short body.
    head.lengthKnown = QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, head.contentLength);
    head.etag = QueryText(request, HTTP_QUERY_ETAG);
    head.lastModified = QueryText(request, HTTP_QUERY_LAST_MODIFIED);
    head.contentRange = QueryText(request, HTTP_QUERY_CONTENT_RANGE);
    return head;
}

// The handles of one GET, closed in reverse order of opening.
struct Exchange {
    InternetHandle session;
    InternetHandle connection;
    InternetHandle request;
};

// Handles are stored in exchange as they open, so on an early return the ones already opened close
// with it.
TransferStatus Send(const HttpRequest& request, Exchange& exchange)
{
    char host[INTERNET_MAX_HOST_NAME_LENGTH] = "";
    char path[INTERNET_MAX_URL_LENGTH] = "";
    char query[INTERNET_MAX_URL_LENGTH] = "";
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof(path);
    parts.lpszExtraInfo = query;
    parts.dwExtraInfoLength = sizeof(query);
    // A URL that does not parse, or whose host, path or query overflows these buffers, is
    // kNotOpened.
    if (!InternetCrackUrlA(request.url.c_str(), 0, 0, &parts))
        return TransferStatus::kNotOpened;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return TransferStatus::kNotOpened;

    // In the system's offline mode the GET stops at once with kOffline instead of waiting for a
    // time-out.
    DWORD state = 0;
    InternetGetConnectedState(&state, 0);
    if (state & INTERNET_CONNECTION_OFFLINE)
        return TransferStatus::kOffline;
    // Each run announces itself as "Agent" and a millisecond count.
    char agent[32];
    std::snprintf(agent, sizeof agent, "Agent%ld", static_cast<long>(timeGetTime()));
    // Proxy auto-detection is used only when the connection state reports a proxy.
    DWORD accessType = (state & INTERNET_CONNECTION_PROXY) ? INTERNET_OPEN_TYPE_PRECONFIG
                                                           : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
    exchange.session.reset(InternetOpenA(agent, accessType, nullptr, nullptr, 0));
    if (!exchange.session)
        return TransferStatus::kOffline;
    SetTimeouts(exchange.session.get(), request.timeoutMs);

    exchange.connection.reset(InternetConnectA(exchange.session.get(), host, parts.nPort, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!exchange.connection)
        return TransferStatus::kNotOpened;
    SetTimeouts(exchange.connection.get(), request.timeoutMs);

    // NO_UI keeps WinINet from showing any dialog of its own.
    DWORD flags = kRequestFlags | INTERNET_FLAG_NO_UI;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    std::string target = std::string(path[0] ? path : "/") + query;
    exchange.request.reset(HttpOpenRequestA(exchange.connection.get(), "GET", target.c_str(), nullptr, nullptr,
                                            nullptr, flags, 0));
    if (!exchange.request)
        return TransferStatus::kNotOpened;
    SetTimeouts(exchange.request.get(), request.timeoutMs);

    std::string headers = kAcceptHeader + request.extraHeaders;
    // Started right before the send, so the clock measures only this call.
    WaitClock clock(request.timeoutMs);
    if (!HttpSendRequestA(exchange.request.get(), headers.c_str(), static_cast<DWORD>(headers.size()), nullptr, 0))
        return clock.RanOut() ? TransferStatus::kTimedOut : TransferStatus::kNotOpened;
    return TransferStatus::kOk;
}

TransferStatus ReadBody(HINTERNET request, DWORD timeoutMs, const HttpResponseHead& head, HttpBodySink& sink)
{
    char buffer[kTransferChunkSize];
    std::uint64_t received = 0;
    for (;;) {
        DWORD count = 0;
        WaitClock clock(timeoutMs);
        // A successful read with count 0 is the end of the body.
        if (!InternetReadFile(request, buffer, sizeof(buffer), &count))
            return clock.RanOut() ? TransferStatus::kTimedOut : TransferStatus::kCutShort;
        if (count == 0)
            break;
        if (!sink.Write(buffer, count))
            return TransferStatus::kSinkFailed;
        received += count;
    }
    // A connection that closes early reads as a normal end.
    if (head.lengthKnown && received < head.contentLength)
        return TransferStatus::kCutShort;
    // End runs only when every byte has been written and the length check passed.
    return sink.End() ? TransferStatus::kOk : TransferStatus::kSinkFailed;
}

}  // namespace

TransferStatus HttpTransfer(const HttpRequest& request, HttpBodySink& sink, HttpResponseHead& head)
{
    // Reset first, so that on an early failure the caller sees a default head.
    head = HttpResponseHead();
    Exchange exchange;
    TransferStatus sent = Send(request, exchange);
    if (sent != TransferStatus::kOk)
        return sent;
    head = ReadHead(exchange.request.get());
    if (head.status < 200 || head.status > 299)  // an error page is not what was asked for
        return TransferStatus::kHttpError;
    // The sink can refuse from the head alone, such as on a size limit, before any body byte is
    // read.
    if (!sink.Begin(head))
        return TransferStatus::kSinkFailed;
    return ReadBody(exchange.request.get(), request.timeoutMs, head, sink);
}
