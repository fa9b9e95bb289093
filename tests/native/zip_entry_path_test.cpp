/*
 * Table test of MakeZipEntryPath. Each entry name is either accepted, as a relative path with "/"
 * separators plus a folder flag, or refused. Refused names leave the target, begin with a root,
 * drive or share, or are names Windows reads differently: device names, streams, trailing dots or
 * spaces, and forbidden characters.
 */
#include "zip_entry_path.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string name;
    // For refused cases isDirectory is not checked.
    const char* relative;  // null: refused
    bool isDirectory;
};

class ZipEntryPathTest : public testing::TestWithParam<Case> {};

TEST_P(ZipEntryPathTest, KeepsEveryNameBelowTheTarget)
{
    const Case& c = GetParam();
    ZipEntryPath path;
    bool accepted = MakeZipEntryPath(c.name, path);
    if (!c.relative) {
        // The path it was wrongly accepted as is printed.
        EXPECT_FALSE(accepted) << "accepted as " << path.relative;
        return;
    }
    ASSERT_TRUE(accepted);
    EXPECT_EQ(path.relative, c.relative);
    EXPECT_EQ(path.isDirectory, c.isDirectory);
}

const Case kCases[] = {
    // Accepted, separators made uniform.
    {"readme.txt", "readme.txt", false},
    {"bin/dorvane.exe", "bin/dorvane.exe", false},
    {"bin\\dorvane.exe", "bin/dorvane.exe", false},
    {"bin/", "bin", true},
    {"bin\\", "bin", true},
    {"./bin//x.dll", "bin/x.dll", false},
    {"./", "", true},
    {"a..b.txt", "a..b.txt", false},
    {".hidden", ".hidden", false},
    {"CONSOLE.txt", "CONSOLE.txt", false},
    {"COM10", "COM10", false},
    {"LPT0.txt", "LPT0.txt", false},
    {"xcon/aux1", "xcon/aux1", false},
    {u8"升級說明/讀我.txt", u8"升級說明/讀我.txt", false},
    // Leaving the target directory.
    {"", nullptr, false},
    {"..", nullptr, false},
    {"../evil.txt", nullptr, false},
    {"..\\evil.txt", nullptr, false},
    {"a/../../evil.txt", nullptr, false},
    {"a/..", nullptr, false},
    {"/etc/passwd", nullptr, false},
    {"\\evil.txt", nullptr, false},
    {"\\\\server\\share\\evil.txt", nullptr, false},
    {"//server/share/evil.txt", nullptr, false},
    {"C:evil.txt", nullptr, false},
    {"C:\\evil.txt", nullptr, false},
    {"c:/evil.txt", nullptr, false},
    {".", nullptr, false},
    // Names Windows reads as something else.
    {"a.txt:stream", nullptr, false},
    {"a.txt::$DATA", nullptr, false},
    {"CON", nullptr, false},
    {"con", nullptr, false},
    {"nul.txt", nullptr, false},
    {"dir/Prn.log", nullptr, false},
    {"AUX/x.txt", nullptr, false},
    {"Com1", nullptr, false},
    {"COM9.tar.gz", nullptr, false},
    {"lpt1", nullptr, false},
    {"LPT9.txt", nullptr, false},
    {"CON .txt", nullptr, false},
    {"CONIN$", nullptr, false},
    {u8"COM¹.txt", nullptr, false},
    {"evil.txt.", nullptr, false},
    {"evil.txt ", nullptr, false},
    {"dir./x.txt", nullptr, false},
    {"dir /x.txt", nullptr, false},
    {"...", nullptr, false},
    // Characters no Windows name holds.
    {std::string("a\0b.txt", 7), nullptr, false},
    {"tab\there.txt", nullptr, false},
    {"what?.txt", nullptr, false},
    {"star*.txt", nullptr, false},
    {"a<b>.txt", nullptr, false},
    {"quote\".txt", nullptr, false},
    {"pipe|.txt", nullptr, false},
};

// No name generator is given, so the cases are named by their index in kCases.
INSTANTIATE_TEST_SUITE_P(Names, ZipEntryPathTest, testing::ValuesIn(kCases));

}  // namespace
