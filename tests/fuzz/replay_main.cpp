// Runs every file of the given files and folders once through the fuzz
// target, as libFuzzer would, so that the ordinary test run replays the
// corpus without clang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Defined by whichever fuzz target this file is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        // Folders are walked to any depth and only their regular files are kept. Any other
        // argument is taken as a file name as given, and a name that cannot be opened fails at the
        // read check below.
        if (fs::is_directory(argv[i])) {
            for (const fs::directory_entry& item : fs::recursive_directory_iterator(argv[i]))
                if (item.is_regular_file())
                    files.push_back(item.path());
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "no corpus files given\n");
        return 1;
    }
    // Sorting fixes the replay order across runs, whatever order the folder listing returns.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The name is printed and flushed before the run, so after a crash the last printed line
        // names the input that caused it.
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream is good or at its end after a normal read. A file that could not be opened
        // leaves it failed but not at its end, and the replay stops there.
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu corpus files replayed\n", files.size());
    return 0;
}
