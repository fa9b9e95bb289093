// Any bytes as a package: Open, then extract every entry into a fresh
// folder. Nothing may appear anywhere else in the scratch tree around it,
// and no temporary file may stay behind.
#include "fuzz_check.h"
#include "zip_archive.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// scratch/input.zip is the archive; entries go to scratch/1/2/3/out, deep
// enough that a name climbing out with ".." lands inside scratch.
struct Scratch {
    fs::path root;
    fs::path archive;
    fs::path out;

    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "kelvarin-fuzz-zip-XXXXXX").string();
        Require(mkdtemp(&pattern[0]) != nullptr, "a scratch folder can be made");
        root = pattern;
        archive = root / "input.zip";
        out = root / "1" / "2" / "3" / "out";
    }

    // Left in place after a crash, for a look at what was written.
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static Scratch& Get()
    {
        static Scratch scratch;
        return scratch;
    }
};

// Whether `path` is `folder` or lies below it.
bool IsWithin(const fs::path& path, const fs::path& folder)
{
    const std::string& text = path.native();
    return text == folder.native() || text.rfind(folder.native() + "/", 0) == 0;
}

bool IsTemporaryName(const std::string& name)
{
    return name.rfind(".kvz", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Scratch& scratch = Scratch::Get();
    std::ofstream(scratch.archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fs::create_directories(scratch.out);

    CZipArchive archive;
    try {
        archive.Open(scratch.archive.c_str(), CZipArchive::zipOpenReadOnly, 0);
    } catch (const CZipException&) {
        Require(archive.GetNoEntries() == 0, "a refused archive has no entries");
    }
    for (int i = 0; i < archive.GetNoEntries(); ++i)
        archive.ExtractFile(static_cast<DWORD>(i), scratch.out.c_str(), 65535);

    for (const fs::directory_entry& item : fs::recursive_directory_iterator(scratch.root)) {
        const fs::path& path = item.path();
        const bool expected = path == scratch.archive || IsWithin(scratch.out, path) || IsWithin(path, scratch.out);
        Require(expected, "nothing is written outside the target folder");
        Require(!IsTemporaryName(path.filename().string()), "no temporary file stays behind");
    }
    fs::remove_all(scratch.out);
    return 0;
}
