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
        // Only a plain file name, directly in the temp directory.
        {"http://h/..\\..\\x.zip", "temp.zip"},
        {"http://h/a\\b.zip", "temp.zip"},
        {"http://h/get.php?f=a.zip", "temp.zip"},
        {"http://h/C:x.zip", "temp.zip"},
        {"http://h/a*.zip", "temp.zip"},
        {"http://h/a\"b.zip", "temp.zip"},
        {"http://h/a<b>.zip", "temp.zip"},
        {"http://h/a|b.zip", "temp.zip"},
        {"http://h/a\tb.zip", "temp.zip"},
        {"http://h/CON.zip", "temp.zip"},
        {"http://h/con", "temp.zip"},
        {"http://h/nul.tar.zip", "temp.zip"},
        {"http://h/Com1.zip", "temp.zip"},
        {"http://h/LPT9.zip", "temp.zip"},
        {"http://h/COM0.zip", "COM0.zip"},
        {"http://h/CONSOLE.zip", "CONSOLE.zip"},
        {"http://h/a.zip.", "temp.zip"},
        {"http://h/a.zip ", "temp.zip"},
        {"http://h/..", "temp.zip"},
        // "\xB3\x5C" is one Big5 character whose trail byte is "\": a plain name.
        {"http://h/\xB3\x5C.zip", "\xB3\x5C.zip"},
        {"http://h/\xA9\x7C\xA4\x40.zip", "\xA9\x7C\xA4\x40.zip"},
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

TEST(PackageTargetPath, FallsBackWhenTheNameWouldMakeThePathTooLong)
{
    CString directory = PackageDirectory("C:\\Bresmont");
    // The longest name after the directory and its separator.
    std::string fits(static_cast<std::size_t>(kMaxDownloadText - directory.GetLength() - 1), 'a');
    fits.replace(fits.size() - 4, 4, ".zip");
    EXPECT_EQ(PackageTargetPath(directory, ("http://h/" + fits).c_str()), directory + "\\" + fits.c_str());
    std::string over = "a" + fits;
    EXPECT_EQ(PackageTargetPath(directory, ("http://h/" + over).c_str()), directory + "\\temp.zip");
}

}  // namespace
