// Extracts a whole archive with the zip layer, the way the progress page
// does: every entry in order, 65535-byte buffers.
// Usage: zip_extract ARCHIVE DIRECTORY
#include "zip_archive.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        CZipArchive archive;
        archive.Open(argv[1], 0, 0);
        for (int i = 0; i < archive.GetNoEntries(); ++i) {
            if (!archive.ExtractFile(static_cast<DWORD>(i), argv[2], 65535)) {
                std::fprintf(stderr, "entry %d failed\n", i);
                return 1;
            }
        }
    } catch (const CZipException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
