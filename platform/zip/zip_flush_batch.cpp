#include "zip_files.h"

#include "work_shares.h"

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
    std::atomic<bool> flushed(true);
    RunShares(kFlushThreads, [&](std::size_t share) {
        for (std::size_t i = share; i < m_files.size(); i += kFlushThreads) {
            if (!FlushAndClose(m_files[i]))
                flushed = false;
        }
    });
    m_files.clear();
    return flushed;
}

}  // namespace zipfs
