// Continuing an interrupted package download: the record kept beside the
// partial file, whether to ask for the rest, and what to make of the answer.
#pragma once

#include <cstdint>
#include <string>

// Written beside the package file when its body starts arriving; removed
// when the download has finished.
struct ResumeRecord {
    std::string url;
    std::string validator;  // a strong ETag, or else Last-Modified; may be empty
};

std::string FormatResumeRecord(const ResumeRecord& record);
// False for anything that is not a record this program wrote.
bool ParseResumeRecord(const std::string& text, ResumeRecord& record);

// What identifies the server's file, from its answer's ETag and Last-Modified.
// A weak ETag promises no byte-for-byte identity, so it gives none.
std::string ValidatorFor(const std::string& etag, const std::string& lastModified);

// The first byte to ask for: the partial file's size when the record is for
// the same URL and has a validator, else 0 (fetch it all).
std::uint64_t ResumeOffset(const ResumeRecord& record, bool recordFound, const std::string& url,
                           std::uint64_t partialSize);

// "Range: bytes=N-" and "If-Range: <validator>", each line ending in CR LF.
std::string ResumeHeaders(std::uint64_t offset, const std::string& validator);

enum class ResumeAnswer {
    kAppend,      // 206 from the offset asked for
    kStartOver,   // a whole body (200): the file on the server changed
    kRefetch,     // 416, or a 206 starting elsewhere: ask again for all of it
};

// What a 2xx or 416 answer to a request for the bytes from offset on means.
ResumeAnswer JudgeResumeAnswer(std::uint64_t offset, int status, const std::string& contentRange);

// The whole file's size from a Content-Range "bytes A-B/T"; 0 when unknown.
std::uint64_t ContentRangeTotal(const std::string& contentRange);
