#include "zip_files.h"

namespace zipfs {

bool FlushBatch::Add(Handle file)
{
    if (m_files.size() >= kMaxOpen && !Flush())
        return false;
    m_files.push_back(file);
    return true;
}

}  // namespace zipfs
