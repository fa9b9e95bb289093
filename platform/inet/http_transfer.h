// The one HTTP GET loop of the program, over WinInet: the catalogue query and
// the package download differ only in their time-outs, their extra request
// headers and the sink that takes the body.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// What the server said before the body.
struct HttpResponseHead {
    int status = 0;
    bool lengthKnown = false;
    std::uint64_t contentLength = 0;
    std::string etag;          // as sent, quotes and any W/ prefix kept
    std::string lastModified;
    std::string contentRange;  // of a 206 answer
};

// Takes one answer's body. Each call may refuse, which ends the transfer
// with kSinkFailed.
class HttpBodySink {
public:
    virtual ~HttpBodySink() = default;
    // The head of a 2xx answer, before the first byte of its body.
    virtual bool Begin(const HttpResponseHead& head) = 0;
    virtual bool Write(const char* data, std::size_t count) = 0;
    // The whole body has arrived.
    virtual bool End() = 0;
};

enum class TransferStatus {
    kOk,
    kOffline,       // the system says it is offline, or no session opened
    kNotOpened,     // bad URL, no connection, request not sent
    kHttpError,     // a status other than 2xx; the head says which
    kTimedOut,      // no answer, or no data, for the whole time-out
    kCutShort,      // a failed read, or less than the announced length
    kSinkFailed,    // the sink refused the head or a chunk, or could not end
};

struct HttpRequest {
    std::string url;               // http or https
    DWORD timeoutMs = 30000;       // for connecting and for every wait for data
    std::string extraHeaders;      // each line ending in "\r\n"
};

// Each read asks for this many bytes.
constexpr std::size_t kTransferChunkSize = 16384;

// GETs request.url and hands a 2xx answer's body to sink. head receives what
// the server said (status 0 when it said nothing).
TransferStatus HttpTransfer(const HttpRequest& request, HttpBodySink& sink, HttpResponseHead& head);
