// Any bytes as the product's INI file: what Load reads, Save writes back as
// a file that loads the same, so saving it again gives the same bytes.
// Save lists every key and value in order, one per line with nothing left
// out, so equal saved bytes mean equal keys, names and values.
#include "fuzz_check.h"
#include "ini_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& IniPath()
{
    static const fs::path path =
        fs::temp_directory_path() / ("kelvarin-fuzz-" + std::to_string(getpid()) + ".ini");
    return path;
}

// Removes the file when the process ends normally.
struct IniFileRemover {
    ~IniFileRemover()
    {
        std::error_code ignored;
        fs::remove(IniPath(), ignored);
    }
} g_remover;

std::string ReadFile()
{
    std::ifstream in(IniPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Load then Save of the file as it stands; the bytes saved.
std::string LoadAndSave()
{
    CIniFile ini;
    ini.SetFilePath(IniPath().c_str());
    Require(ini.Load(), "an existing file loads");
    ini.Save();
    return ReadFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(IniPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string saved = LoadAndSave();
    Require(LoadAndSave() == saved, "a saved file loads the same and saves to the same bytes");
    return 0;
}
