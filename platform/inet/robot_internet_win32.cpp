#include "robot_internet.h"

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <string>

namespace {

// Long enough for a slow line, short enough that a silent service does not
// keep the user waiting for minutes before the wizard appears.
unsigned long g_timeoutMs = 10000;

// An error page or a runaway answer is not a catalogue.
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

}  // namespace

void CRobotInternet::SetTimeout(unsigned long milliseconds)
{
    g_timeoutMs = milliseconds;
}

int CRobotInternet::httpGet(const CString& url, CString& response, int& status, CString& reason)
{
    response.Empty();
    status = 0;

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

    InternetHandle session(InternetOpenA("kelvarin", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return Fail(reason, "no session");
    SetTimeouts(session.get());
    InternetHandle connection(InternetConnectA(session.get(), host, parts.nPort, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return Fail(reason, "no connection");
    SetTimeouts(connection.get());

    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    const char* acceptTypes[] = {"*/*", nullptr};
    std::string target = std::string(path[0] ? path : "/") + query;
    InternetHandle request(HttpOpenRequestA(connection.get(), "GET", target.c_str(), nullptr, nullptr,
                                            acceptTypes, flags, 0));
    if (!request)
        return Fail(reason, "no request");
    SetTimeouts(request.get());
    if (!HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0))
        return Fail(reason, "not reached");

    bool found = false;
    status = static_cast<int>(QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, &found));
    if (!found)
        return Fail(reason, "no status");
    if (status < 200 || status > 299)
        return Fail(reason, "http error");
    bool announced = false;
    DWORD length = QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH, &announced);
    if (announced && length > kMaxBodyBytes)
        return Fail(reason, "too large");

    std::string body;
    char buffer[16384];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request.get(), buffer, sizeof(buffer), &read))
            return Fail(reason, "read failed");
        if (read == 0)
            break;
        if (body.size() + read > kMaxBodyBytes)
            return Fail(reason, "too large");
        body.append(buffer, read);
    }
    // A connection that ends early would leave a cut offer, e.g. half a URL.
    if (announced && body.size() != length)
        return Fail(reason, "cut short");

    response = CString(std::move(body));
    reason = "ok";
    return 1;
}
