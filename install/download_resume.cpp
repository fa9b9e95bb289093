/*
 * Writes and reads the three-line resume record and decides how to continue a partial download.
 * ResumeOffset picks the first byte to ask for, and ResumeHeaders builds the Range and If-Range
 * request lines. JudgeResumeAnswer then classifies the server's reply. ParseContentRange checks
 * that a 206 really starts at the requested byte.
 */
#include "download_resume.h"

#include <cstdlib>

namespace {

const char kRecordHeading[] = "kelvarin resume 1";

bool IsOneLine(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

// A decimal number of at most 19 digits, so that it fits 64 bits.
bool ReadNumber(const std::string& text, std::size_t& pos, std::uint64_t& value)
{
    std::size_t start = pos;
    value = 0;
    // Nineteen nines is below 2^64, so value cannot overflow; a longer run of digits stops after
    // the nineteenth and leaves the rest unread.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 19)
        value = value * 10 + static_cast<std::uint64_t>(text[pos++] - '0');
    return pos > start;
}

// "bytes A-B/T" or "bytes A-B/*": A, and T (0 for "*").
bool ParseContentRange(const std::string& contentRange, std::uint64_t& first, std::uint64_t& total)
{
    const std::string unit = "bytes ";
    if (contentRange.compare(0, unit.size(), unit) != 0)
        return false;
    std::size_t pos = unit.size();
    std::uint64_t last = 0;
    // For "bytes 100-199/1000" this gives first 100 and total 1000; a range with last below first
    // is rejected.
    if (!ReadNumber(contentRange, pos, first) || pos >= contentRange.size() || contentRange[pos++] != '-' ||
        !ReadNumber(contentRange, pos, last) || pos >= contentRange.size() || contentRange[pos++] != '/' ||
        last < first)
        return false;
    total = 0;
    if (contentRange.compare(pos, std::string::npos, "*") == 0)
        return true;
    // The total must cover the range and end the text, so "bytes 100-199/150" and "bytes
    // 100-199/1000x" both fail.
    return ReadNumber(contentRange, pos, total) && pos == contentRange.size() && total > last;
}

}  // namespace

std::string FormatResumeRecord(const ResumeRecord& record)
{
    return std::string(kRecordHeading) + "\n" + record.url + "\n" + record.validator + "\n";
}

bool ParseResumeRecord(const std::string& text, ResumeRecord& record)
{
    std::size_t headingEnd = text.find('\n');
    std::size_t urlEnd = headingEnd == std::string::npos ? headingEnd : text.find('\n', headingEnd + 1);
    std::size_t validatorEnd = urlEnd == std::string::npos ? urlEnd : text.find('\n', urlEnd + 1);
    // The record must be exactly three lines, each ending in a newline. Comparing the first line
    // against the whole heading also rejects a heading that is longer or shorter.
    if (validatorEnd == std::string::npos || validatorEnd + 1 != text.size() ||
        text.compare(0, headingEnd, kRecordHeading) != 0)
        return false;
    record.url = text.substr(headingEnd + 1, urlEnd - headingEnd - 1);
    record.validator = text.substr(urlEnd + 1, validatorEnd - urlEnd - 1);
    // Splitting on newlines leaves only a carriage return to catch; a record without a URL can
    // never match a request.
    return IsOneLine(record.url) && IsOneLine(record.validator) && !record.url.empty();
}

std::string ValidatorFor(const std::string& etag, const std::string& lastModified)
{
    if (!etag.empty())
        return etag.compare(0, 2, "W/") == 0 ? std::string() : etag;
    return lastModified;
}

std::uint64_t ResumeOffset(const ResumeRecord& record, bool recordFound, const std::string& url,
                           std::uint64_t partialSize)
{
    // Also refuses a weak ETag stored in a record, so no weak validator is ever sent in If-Range.
    if (!recordFound || record.url != url || record.validator.empty() ||
        record.validator.compare(0, 2, "W/") == 0)
        return 0;
    return partialSize;
}

std::string ResumeHeaders(std::uint64_t offset, const std::string& validator)
{
    // For offset 4096 this gives "Range: bytes=4096-", then the If-Range line, each ending in CR
    // LF.
    return "Range: bytes=" + std::to_string(offset) + "-\r\nIf-Range: " + validator + "\r\n";
}

ResumeAnswer JudgeResumeAnswer(std::uint64_t offset, int status, const std::string& contentRange)
{
    if (status == 206) {
        std::uint64_t first = 0, total = 0;
        bool parsed = ParseContentRange(contentRange, first, total);
        // A 206 whose Content-Range cannot be parsed counts the same as one starting at the wrong
        // byte.
        return parsed && first == offset ? ResumeAnswer::kAppend : ResumeAnswer::kRefetch;
    }
    if (status >= 200 && status <= 299)
        return ResumeAnswer::kStartOver;
    return ResumeAnswer::kRefetch;
}

std::uint64_t ContentRangeTotal(const std::string& contentRange)
{
    std::uint64_t first = 0, total = 0;
    return ParseContentRange(contentRange, first, total) ? total : 0;
}
