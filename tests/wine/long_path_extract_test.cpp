// A package tree deeper than MAX_PATH unpacked by the zip layer, which
// writes every file and folder through its "\\?\" long-path form, relative
// and "/"-separated installation folders included.
#include "paths.h"
#include "wide_file.h"
#include "zip_archive.h"
#include "zip_builder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const DWORD kBufferSize = 65535;

// Repeats the 29-character folder name until the length reaches atLeast. For 390 that takes 14
// copies (406 characters), plus "readme.txt", giving 416.
std::string DeepName(std::size_t atLeast)
{
    std::string name;
    while (name.size() < atLeast)
        name += "level-of-a-deep-package-tree/";
    return name + "readme.txt";
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string ReadLong(const std::string& path)
{
    return ReadWholeFile(L"\\\\?\\" + Wide(path));
}

struct FolderCase {
    const char* name;
    bool slashes;  // the folder given with "/" instead of "\"
};

class DeepTree : public testing::TestWithParam<FolderCase> {};

TEST_P(DeepTree, InstallsBeyondMaxPath)
{
    const std::string base = uidriver::JoinPath(uidriver::WorkDirectory(), std::string("long_") + GetParam().name);
    uidriver::RemoveTree(base);
    ASSERT_TRUE(uidriver::MakeDirectories(base));
    const std::string entry = DeepName(390);
    // The full path runs past 390 characters, well over MAX_PATH's 260.
    ASSERT_GT(base.size() + entry.size(), 390u);
    const std::string package = uidriver::JoinPath(base, "deep.zip");
    ASSERT_TRUE(uidriver::WriteWholeFile(package, uidriver::StoredZip({{entry, "deep 2.1"}, {"top.txt", "top"}})));
    std::string folder = base;
    // In the slash case, every backslash of the installation folder becomes "/".
    if (GetParam().slashes)
        for (char& c : folder)
            if (c == '\\')
                c = '/';

    CZipArchive archive;
    archive.Open(package.c_str(), 0, 0);
    // The deep file is entry 0 and top.txt is entry 1.
    ASSERT_EQ(archive.GetNoEntries(), 2);
    EXPECT_TRUE(archive.ExtractFile(0, folder.c_str(), kBufferSize));
    EXPECT_TRUE(archive.ExtractFile(1, folder.c_str(), kBufferSize));
    std::string deepFile = base;
    // Built with backslashes only, since a "\\?\" path takes no "/".
    for (char c : "\\" + entry)
        deepFile += c == '/' ? '\\' : c;
    // Read through the "\\?\" form because the plain path is longer than MAX_PATH.
    EXPECT_EQ(ReadLong(deepFile), "deep 2.1");
    EXPECT_EQ(ReadLong(uidriver::JoinPath(base, "top.txt")), "top");
}

// Each case's name becomes its test suffix.
INSTANTIATE_TEST_SUITE_P(Folders, DeepTree, testing::Values(FolderCase{"backslashes", false}, FolderCase{"slashes", true}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
