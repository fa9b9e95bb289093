#include "robot_internet.h"

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <string>

namespace {

// Long enough for a slow line, short enough that a silent service does not
// keep the user waiting for minutes before the wizard appears.
unsigned long g_timeoutMs = 10000;

// Far beyond any catalogue; a runaway answer must not exhaust memory.
const std::size_t kMaxBodyBytes = 64u * 1024 * 1024;

struct InternetHandleCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleCloser>;

DWORD QueryNumber(HINTERNET request, DWORD info, bool* found)
{
    DWORD value = 0, size = sizeof(value);
    *found = HttpQueryInfoA(request, info | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
    return value;
}

// Set on every handle: which one an implementation reads them from varies.
void SetTimeouts(HINTERNET handle)
{
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        DWORD timeout = g_timeoutMs;
        InternetSetOptionA(handle, option, &timeout, sizeof(timeout));
    }
}

int Fail(CString& reason, const char* why)
{
    reason = why;
    return 0;
}

// The handles of one GET, closed in reverse order of opening.
struct Exchange {
    InternetHandle session;
    InternetHandle connection;
    InternetHandle request;
};

// Opens the connection and sends the request; redirects are followed here.
int Send(const CString& url, Exchange& exchange, CString& reason)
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
    if (!InternetCrackUrlA(url, 0, 0, &parts))
        return Fail(reason, "bad url");
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return Fail(reason, "not http");

    exchange.session.reset(InternetOpenA("kelvarin", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!exchange.session)
        return Fail(reason, "no session");
    SetTimeouts(exchange.session.get());
    exchange.connection.reset(InternetConnectA(exchange.session.get(), host, parts.nPort, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!exchange.connection)
        return Fail(reason, "no connection");
    SetTimeouts(exchange.connection.get());

    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    const char* acceptTypes[] = {"*/*", nullptr};
    std::string target = std::string(path[0] ? path : "/") + query;
    exchange.request.reset(HttpOpenRequestA(exchange.connection.get(), "GET", target.c_str(), nullptr, nullptr,
                                            acceptTypes, flags, 0));
    if (!exchange.request)
        return Fail(reason, "no request");
    SetTimeouts(exchange.request.get());
    if (!HttpSendRequestA(exchange.request.get(), nullptr, 0, nullptr, 0))
        return Fail(reason, "not reached");
    return 1;
}

// The whole body, no more than the cap; a body shorter than announced fails,
// since a cut answer would end in a cut offer, e.g. half a URL.
int ReadBody(HINTERNET request, std::string& body, CString& reason)
{
    bool announced = false;
    DWORD length = QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &announced);
    if (announced && length > kMaxBodyBytes)
        return Fail(reason, "too large");
    char buffer[16384];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request, buffer, sizeof(buffer), &read))
            return Fail(reason, "read failed");
        if (read == 0)
            break;
        if (body.size() + read > kMaxBodyBytes)
            return Fail(reason, "too large");
        body.append(buffer, read);
    }
    if (announced && body.size() != length)
        return Fail(reason, "cut short");
    return 1;
}

}  // namespace

void CRobotInternet::SetTimeout(unsigned long milliseconds)
{
    g_timeoutMs = milliseconds;
}

int CRobotInternet::httpGet(const CString& url, CString& response, int& status, CString& reason)
{
    response.Empty();
    status = 0;
    Exchange exchange;
    if (!Send(url, exchange, reason))
        return 0;

    bool found = false;
    status = static_cast<int>(QueryNumber(exchange.request.get(), HTTP_QUERY_STATUS_CODE, &found));
    if (!found)
        return Fail(reason, "no status");
    if (status < 200 || status > 299)  // an error page is not a catalogue
        return Fail(reason, "http error");

    std::string body;
    if (!ReadBody(exchange.request.get(), body, reason))
        return 0;
    response = CString(std::move(body));
    reason = "ok";
    return 1;
}
