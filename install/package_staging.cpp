#include "package_staging.h"

#include <atomic>
#include <system_error>
#include <thread>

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
    const bool shared = total > 1 && OpenAgain(second, packagePath);
    const std::uint64_t stride = shared ? 2 : 1;
    std::atomic<std::uint64_t> done(0);
    std::atomic<bool> failed(false);
    auto stageFrom = [&](CZipArchive& reader, std::uint64_t first, const std::function<void()>& report) {
        for (std::uint64_t i = first; i < total && !failed; i += stride) {
            if (!reader.ExtractNewFile(static_cast<DWORD>(i), folder.c_str(), kExtractBufferSize)) {
                failed = true;
                return;
            }
            ++done;
            report();
        }
    };

    std::thread helper;
    if (shared) {
        try {
            helper = std::thread([&] {
                try {
                    stageFrom(second, 1, [] {});
                } catch (...) {
                    failed = true;
                }
            });
        } catch (const std::system_error&) {
            // No thread to spare: its share is done below.
        }
    }
    auto report = [&] { progress(done, total); };
    try {
        stageFrom(archive, 0, report);
        if (shared && !helper.joinable())
            stageFrom(second, 1, report);
    } catch (...) {
        failed = true;
        if (helper.joinable())
            helper.join();
        throw;
    }
    if (helper.joinable())
        helper.join();
    if (!failed)
        progress(total, total);
    return !failed;
}
