// Today's extraction (every entry written over the installation in place)
// against the staged commit (UpgradeFromPackage: staged, flushed, journal,
// renames, journal removed), both under Wine on the same archive, over an
// installation that already holds every file (extracted from the same
// archive, so every one is replaced); then the removal of the old files,
// which the wizard makes in the background.
// Usage: upgrade_bench ARCHIVE WORK_DIRECTORY RUNS
// Prints "today", "staged" and "removal", each with its median in ms.
#include "install/package_upgrade.h"
#include "zip_archive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ARCHIVE WORK_DIRECTORY RUNS\n", argv[0]);
        return 2;
    }
    const std::string archive = argv[1];
    const std::string installation = std::string(argv[2]) + "\\installation";
    const int runs = std::atoi(argv[3]);
    CreateDirectoryA(argv[2], nullptr);
    CreateDirectoryA(installation.c_str(), nullptr);
    CreateDirectoryA((installation + "\\temp").c_str(), nullptr);
    const std::string package = installation + "\\temp\\package.zip";
    if (!CopyFileA(archive.c_str(), package.c_str(), FALSE) || !ExtractInPlace(archive, installation)) {
        std::fprintf(stderr, "cannot prepare %s\n", installation.c_str());
        return 1;
    }
    std::vector<double> today;
    std::vector<double> staged;
    std::vector<double> removal;
    std::unique_ptr<TreeFiles> files = OpenTreeFiles(installation);
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        if (!ExtractInPlace(archive, installation))
            return 1;
        today.push_back(Since(start));
        start = Clock::now();
        UpgradeOutcome outcome = UpgradeFromPackage(*files, package, "bench", [](std::uint64_t, std::uint64_t) {});
        if (outcome.kind != UpgradeOutcome::Done) {
            std::fprintf(stderr, "upgrade failed: %d %s\n", outcome.kind, outcome.path.c_str());
            return 1;
        }
        staged.push_back(Since(start));
        start = Clock::now();
        RemoveUpgradeWork(*files, outcome);
        removal.push_back(Since(start));
    }
    std::printf("today %.0f\nstaged %.0f\nremoval %.0f\n", Median(today), Median(staged), Median(removal));
    return 0;
}
