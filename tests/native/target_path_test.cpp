#include "install/target_path.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageFileName, KeepsZipNamesAndFallsBackToTempZip)
{
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://h/pkg/Patch12.ZIP", "Patch12.ZIP"},  // case kept
        {"http://h/pkg/b.Zip", "b.Zip"},
        {"http://h/pkg/setup.exe", "temp.zip"},
        {"http://h/pkg/filezip", "filezip"},          // no dot needed
        {"http://h/pkg/zip", "zip"},
        {"http://h/files/", "temp.zip"},              // takes "files"
        {"http://h/pkg.zip/", "pkg.zip"},             // a trailing "/" adds no piece
        {"http://h/files//", "temp.zip"},             // empty last component
        {"http://h/pkg/ip", "temp.zip"},
        {"http://h/pkg/p", "temp.zip"},
        {"Patch.zip", "Patch.zip"},                   // no "/" at all
        {"", "temp.zip"},
        {"http://h/a/x.zip?v=2", "temp.zip"},         // the query belongs to the name
        // "\xA4\x7A" is one Big5 character whose trail byte is "z": the name
        // ends in the characters "\xA4\x7A", "i", "p", not in "z", "i", "p".
        {"http://h/\xA4\x7Aip", "temp.zip"},
        {"http://h/\xA4\x40zip", "\xA4\x40zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageFileName(c.url), c.name) << c.url;
}

TEST(PackageTargetPath, JoinsTheTempDirectoryAndTheName)
{
    struct Case {
        const char* appPath;
        const char* url;
        const char* target;
    } cases[] = {
        {"C:\\Bresmont", "http://h/p/Patch12.ZIP", "C:\\Bresmont\\temp\\Patch12.ZIP"},
        {"C:\\Bresmont", "http://h/p/setup.exe", "C:\\Bresmont\\temp\\temp.zip"},
        {"", "http://h/p/a.zip", "\\temp\\a.zip"},  // root of the current drive
    };
    for (const Case& c : cases) {
        CString directory = PackageDirectory(c.appPath);
        EXPECT_EQ(directory, CString(c.appPath) + "\\temp");
        EXPECT_EQ(PackageTargetPath(directory, c.url), c.target);
    }
}

}  // namespace
