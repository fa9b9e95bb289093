// One step of the upgrade benchmark, timed, under Wine; the script runs
// each step in a process of its own, after a sync, so that no step pays
// for writing back what the one before left in the cache.
// Usage: upgrade_bench prepare ARCHIVE WORK_DIRECTORY
//          (an installation that holds every file of the archive, and the
//          archive as the downloaded package in its temp folder)
//        upgrade_bench today ARCHIVE WORK_DIRECTORY
//          (today's extraction: every entry written over the installation
//          in place; prints "today MS")
//        upgrade_bench staged WORK_DIRECTORY
//          (UpgradeFromPackage: staged, flushed, journal, renames, journal
//          removed; then the removal of the old files, which the wizard
//          makes in the background; prints "staged MS" and "removal MS")
#include "install/package_upgrade.h"
#include "zip_archive.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool ExtractInPlace(const std::string& archivePath, const std::string& directory)
{
    CZipArchive archive;
    archive.Open(archivePath.c_str(), 0, 0);
    for (int i = 0; i < archive.GetNoEntries(); ++i) {
        if (!archive.ExtractFile(static_cast<DWORD>(i), directory.c_str(), 65535))
            return false;
    }
    return true;
}

int Prepare(const std::string& archive, const std::string& work)
{
    const std::string installation = work + "\\installation";
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA(installation.c_str(), nullptr);
    CreateDirectoryA((installation + "\\temp").c_str(), nullptr);
    if (!CopyFileA(archive.c_str(), (installation + "\\temp\\package.zip").c_str(), FALSE) ||
        !ExtractInPlace(archive, installation)) {
        std::fprintf(stderr, "cannot prepare %s\n", installation.c_str());
        return 1;
    }
    return 0;
}

int Today(const std::string& archive, const std::string& work)
{
    Clock::time_point start = Clock::now();
    if (!ExtractInPlace(archive, work + "\\installation"))
        return 1;
    std::printf("today %.0f\n", Since(start));
    return 0;
}

int Staged(const std::string& work)
{
    const std::string installation = work + "\\installation";
    std::unique_ptr<TreeFiles> files = OpenTreeFiles(installation);
    Clock::time_point start = Clock::now();
    UpgradeOutcome outcome = UpgradeFromPackage(*files, installation + "\\temp\\package.zip", "bench",
                                                [](std::uint64_t, std::uint64_t) {});
    if (outcome.kind != UpgradeOutcome::Done) {
        std::fprintf(stderr, "upgrade failed: %d %s\n", outcome.kind, outcome.path.c_str());
        return 1;
    }
    std::printf("staged %.0f\n", Since(start));
    start = Clock::now();
    RemoveUpgradeWork(*files, outcome);
    std::printf("removal %.0f\n", Since(start));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "prepare") == 0)
        return Prepare(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "today") == 0)
        return Today(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "staged") == 0)
        return Staged(argv[2]);
    std::fprintf(stderr, "usage: %s prepare|today ARCHIVE WORK_DIRECTORY | staged WORK_DIRECTORY\n", argv[0]);
    return 2;
}
