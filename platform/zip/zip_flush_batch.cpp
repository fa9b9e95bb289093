/*
 * Collects finished output handles and flushes and closes them together, spread over several
 * shares; the destructor closes any left over without flushing.
 */
#include "zip_files.h"

#include "work_shares.h"

#include <algorithm>
#include <atomic>

namespace zipfs {

FlushBatch::~FlushBatch()
{
    for (Handle file : m_files)
        Close(file);
}

bool FlushBatch::Add(Handle file)
{
    if (m_files.size() >= kMaxOpen && !Flush())
        return false;
    m_files.push_back(file);
    return true;
}

bool FlushBatch::Flush()
{
    // No thread for a share that would have no file to flush.
    const std::size_t threads = std::min(kFlushThreads, m_files.size());
    std::atomic<bool> flushed(true);
    RunShares(threads, [&](std::size_t share) {
        // Share k takes indices k, k+threads and so on: with 3 threads and 7 files, share 1
        // flushes files 1 and 4.
        for (std::size_t i = share; i < m_files.size(); i += threads) {
            if (!FlushAndClose(m_files[i]))
                flushed = false;
        }
    });
    m_files.clear();
    return flushed;
}

}  // namespace zipfs
