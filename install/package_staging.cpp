#include "package_staging.h"

#include "work_shares.h"

#include <atomic>

namespace {

// The zip layer's buffer size for each read and write, as before staging.
const DWORD kExtractBufferSize = 65535;

bool OpenAgain(CZipArchive& archive, const std::string& packagePath)
{
    try {
        archive.Open(packagePath.c_str(), CZipArchive::zipOpenReadOnly, 0);
        return true;
    } catch (const CZipException&) {
        return false;
    }
}

}  // namespace

// Writing a file is mostly the process's own work (decompression, and under
// Wine the file calls), so a second thread with a reader of its own takes
// every other entry. Where the package cannot be opened twice, one thread
// does it all.
bool StagePackage(const std::string& packagePath, CZipArchive& archive, const std::string& folder,
                  const StagingProgress& progress)
{
    const std::uint64_t total = static_cast<std::uint64_t>(archive.GetNoEntries());
    CZipArchive second;
    const std::uint64_t readers = total > 1 && OpenAgain(second, packagePath) ? 2 : 1;
    std::atomic<std::uint64_t> done(0);
    std::atomic<bool> failed(false);
    RunShares(readers, [&](std::size_t share) {
        CZipArchive& reader = share == 0 ? archive : second;
        zipfs::FlushBatch written;
        try {
            for (std::uint64_t i = share; i < total && !failed; i += readers) {
                if (!reader.ExtractNewFile(static_cast<DWORD>(i), folder.c_str(), kExtractBufferSize, written)) {
                    failed = true;
                    return;
                }
                ++done;
                // Share 0 runs on the calling thread, which owns the progress bar.
                if (share == 0)
                    progress(done, total);
            }
            if (!failed && !written.Flush())
                failed = true;
        } catch (...) {
            failed = true;
            throw;
        }
    });
    // The helper's last entries, which share 0 did not see done.
    if (!failed && readers > 1)
        progress(total, total);
    return !failed;
}
