// The "\\?\" form that the zip layer gives every path it builds from a full
// path, so that writing a deep package tree does not stop at MAX_PATH.
#include "long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LongPathCase {
    const char* name;
    const wchar_t* path;
    const wchar_t* expected;
};

const LongPathCase kCases[] = {
    {"Drive", L"C:\\Program Files\\Bresmont", L"\\\\?\\C:\\Program Files\\Bresmont"},
    {"DriveRoot", L"C:\\", L"\\\\?\\C:\\"},
    {"LowerCaseDrive", L"z:\\work", L"\\\\?\\z:\\work"},
    {"ForwardSlashes", L"C:/Program Files/Bresmont/help", L"\\\\?\\C:\\Program Files\\Bresmont\\help"},
    {"RepeatedSeparators", L"C:\\\\a\\/b\\", L"\\\\?\\C:\\a\\b\\"},
    {"Unc", L"\\\\server\\share\\Bresmont", L"\\\\?\\UNC\\server\\share\\Bresmont"},
    {"UncForwardSlashes", L"//server/share/Bresmont", L"\\\\?\\UNC\\server\\share\\Bresmont"},
    {"AlreadyLong", L"\\\\?\\C:\\a", L"\\\\?\\C:\\a"},
    {"AlreadyLongUnc", L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share"},
    {"Device", L"\\\\.\\COM1", L"\\\\.\\COM1"},
    {"Relative", L"temp\\package.zip", L"temp\\package.zip"},
    {"DriveRelative", L"C:temp", L"C:temp"},
    {"RootRelative", L"\\temp", L"\\temp"},
    {"Empty", L"", L""},
    {"ChineseFolder", L"C:\\\x5347\x7D1A\\\x5BF6\x65AF\x8499", L"\\\\?\\C:\\\x5347\x7D1A\\\x5BF6\x65AF\x8499"},
};

class LongPath : public testing::TestWithParam<LongPathCase> {};

TEST_P(LongPath, Form)
{
    EXPECT_EQ(LongPathForm(GetParam().path), std::wstring(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, LongPath, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LongPathCase>& info) { return std::string(info.param.name); });

// A package tree 390 characters deep under an installation folder: the
// whole path keeps the form, and the form is idempotent.
TEST(LongPath, DeepTreeKeepsItsWholePath)
{
    std::wstring path = L"C:\\Program Files\\Bresmont";
    while (path.size() < 390)
        path += L"\\level-of-a-deep-package-tree";
    path += L"\\readme.txt";
    std::wstring form = LongPathForm(path);
    EXPECT_EQ(form, L"\\\\?\\" + path);
    EXPECT_EQ(LongPathForm(form), form);
}

}  // namespace
