// Takes the package's body into its file in the temp directory: continues a
// partial file when the server sends the rest, keeps the record that allows
// that, and drives the progress page's bar and rate line.
#pragma once

#include "disk_file.h"
#include "install/transfer_display.h"
#include "platform/inet/http_transfer.h"

#include <cstdint>
#include <string>

class PackageFileSink : public HttpBodySink {
public:
    // resumeOffset: the bytes of the file already on disk that were asked
    // not to be sent again; 0 for a whole download.
    PackageFileSink(const std::string& path, const std::string& url, std::uint64_t resumeOffset,
                    TransferDisplay& display);

    bool Begin(const HttpResponseHead& head) override;
    bool Write(const char* data, std::size_t count) override;
    bool End() override;

    // kFileNotCreated or kFileNotWritten after a refusal of this sink, else 0.
    int Failure() const { return m_failure; }
    // The server did not send the rest as asked: fetch the whole file again.
    bool RefetchWanted() const { return m_refetch; }

    // Where the record of a download that can be continued is kept.
    static std::string RecordPath(const std::string& packagePath);

private:
    bool Open(const HttpResponseHead& head);

    std::string m_path;
    std::string m_url;
    std::uint64_t m_resumeOffset;
    TransferDisplay& m_display;
    DiskFile m_file;
    int m_failure = 0;
    bool m_refetch = false;
    std::uint64_t m_received = 0;  // the whole package's bytes on disk
    std::uint64_t m_total = 0;     // the whole package's size; 0 when unknown
    std::uint64_t m_runBytes = 0;  // what this run received
    DWORD m_start = 0;
    DWORD m_elapsedMs = 0;
};
