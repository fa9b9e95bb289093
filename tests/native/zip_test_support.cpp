/*
 * Helpers for the zip tests. They build fixture paths under a build-time directory and turn
 * archive file names into test case names. They read files and whole directory trees into strings,
 * so a tree can be compared as one path-to-content map. A scratch directory gets a unique
 * temporary name and is deleted with its contents on destruction.
 */
#include "zip_test_support.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string ZipFixture(const std::string& relative)
{
    return std::string(ZIP_FIXTURE_DIR) + "/" + relative;
}

std::string ArchiveCaseName(const std::string& file)
{
    // Everything from the first dot on is dropped: "my-case.v2.zip" gives "my-case", then
    // "my_case". A name with no dot is kept whole, and ".zip" ends up empty and becomes "none".
    std::string name = file.substr(0, file.find('.'));
    for (char& c : name) {
        // The cast is needed because isalnum on a negative char is undefined behaviour.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name.empty() ? "none" : name;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::map<std::string, std::string> ReadTree(const std::string& root)
{
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        // generic_string uses '/' on every platform, so the keys can be compared with literal
        // paths.
        std::string relative = item.path().lexically_relative(root).generic_string();
        if (item.is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = ReadWholeFile(item.path().string());
    }
    return tree;
}

ScratchDirectory::ScratchDirectory()
{
    // mkdtemp fills in the trailing XXXXXX in place, so it writes straight into the string's
    // buffer.
    std::string pattern = (fs::temp_directory_path() / "kelvarin-zip-XXXXXX").string();
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("cannot make a scratch directory");
    m_path = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}
