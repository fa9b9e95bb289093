/*
 * Receives one HTTP response into the package file. Begin judges the head, then appends to the
 * partial file, starts it over or asks for a refetch, and writes or removes the resume record.
 * Each Write appends a chunk and refreshes the display. End closes the file and drops the record.
 * Refusals leave their code in m_failure.
 */
#include "install/package_file_sink.h"

#include "install/download_resume.h"
#include "install/download_result.h"

#include <mmsystem.h>

namespace {

// The rate of the first chunk is taken over this many milliseconds.
const DWORD kFirstElapsedMs = 10;

DWORD Clamp32(std::uint64_t value)
{
    // The display takes 32-bit counts, so sizes of 4 GiB and up show as 0xFFFFFFFF.
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

}  // namespace

PackageFileSink::PackageFileSink(const std::string& path, const std::string& url, std::uint64_t resumeOffset,
                                 TransferDisplay& display)
    : m_path(path), m_url(url), m_resumeOffset(resumeOffset), m_display(display)
{
}

std::string PackageFileSink::RecordPath(const std::string& packagePath)
{
    return packagePath + ".resume";
}

bool PackageFileSink::Open(const HttpResponseHead& head)
{
    // With no offset, the head is not judged at all.
    ResumeAnswer answer = m_resumeOffset > 0 ? JudgeResumeAnswer(m_resumeOffset, head.status, head.contentRange)
                                             : ResumeAnswer::kStartOver;
    if (answer == ResumeAnswer::kRefetch) {
        m_refetch = true;
        // No failure code is set, so Failure stays 0 and only RefetchWanted tells the caller.
        return false;
    }
    if (answer == ResumeAnswer::kAppend) {
        m_received = m_resumeOffset;
        std::uint64_t whole = ContentRangeTotal(head.contentRange);
        // Counts cover the whole file: an offset of 300 with a Content-Length of 700 and no
        // Content-Range total gives 1000.
        m_total = whole ? whole : (head.lengthKnown ? m_resumeOffset + head.contentLength : 0);
        if (!m_file.OpenForAppend(m_path.c_str())) {
            m_failure = kFileNotCreated;
            return false;
        }
        return true;
    }
    m_total = head.lengthKnown ? head.contentLength : 0;
    if (!m_file.Create(m_path.c_str())) {
        m_failure = kFileNotCreated;
        return false;
    }
    return true;
}

bool PackageFileSink::Begin(const HttpResponseHead& head)
{
    if (!Open(head))
        return false;
    // Written before the body, so that a download cut off in any way can be
    // continued; without a validator the rest could belong to another file.
    std::string record = RecordPath(m_path);
    std::string validator = ValidatorFor(head.etag, head.lastModified);
    if (validator.empty())
        RemoveFile(record.c_str());
    else
        WriteSmallFile(record.c_str(), FormatResumeRecord({m_url, validator}));
    m_elapsedMs = kFirstElapsedMs;
    m_start = timeGetTime();
    return true;
}

bool PackageFileSink::Write(const char* data, std::size_t count)
{
    if (!m_file.Write(data, count)) {
        m_failure = kFileNotWritten;
        return false;
    }
    m_received += count;
    // m_runBytes leaves out the resumed bytes, so the rate reflects only this run.
    m_runBytes += count;
    m_display.Update(Clamp32(m_received), Clamp32(m_total), Clamp32(m_runBytes), m_elapsedMs);
    // The next chunk's rate uses the time measured after this one.
    m_elapsedMs = timeGetTime() - m_start;
    if (m_elapsedMs == 0)
        m_elapsedMs = kFirstElapsedMs;
    return true;
}

bool PackageFileSink::End()
{
    if (!m_file.Close()) {
        m_failure = kFileNotWritten;
        return false;
    }
    // The record is removed only after a successful close, so a failed close keeps it.
    RemoveFile(RecordPath(m_path).c_str());
    return true;
}
