/*
 * Tests CIniFile by writing raw bytes to a file in a fresh temporary directory, loading the file,
 * saving it and comparing the bytes written back. The tables pin the saved layout: each key that
 * has values becomes a bracketed header, followed by its name=value lines ending in CR LF and then
 * a blank line. Other tests cover lookups and their error text, storing values, loading into an
 * object that already holds values, failing loads and saves, and how ReadLine splits lines at
 * their ends and at 2047 bytes.
 */
#include "ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs natively and under Wine: both builds must read and write the same
// bytes.
class IniFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // Tries random names until create_directory makes a new directory, so that runs going on
        // at the same time never share one.
        do
            m_dir = fs::temp_directory_path() / ("ini_file_test." + std::to_string(random()));
        while (!fs::create_directory(m_dir));
        m_path = m_dir / "Bresmont.ini";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps the CR and LF bytes exactly as given, with no line-end translation on any
    // platform.
    void Write(const std::string& bytes) { std::ofstream(m_path, std::ios::binary) << bytes; }
    std::string Read()
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists() { return fs::exists(m_path); }

    // The program builds Windows paths; the native build accepts them too.
    CString WindowsPath(const char* name = "Bresmont.ini")
    {
        // Joins the parts with a backslash even in the native build, so the tests use the path
        // form that the program itself builds.
        return CString(m_dir.string().c_str()) + "\\" + name;
    }

    fs::path m_dir;
    fs::path m_path;
};

// What a file turns into after Load and Save.
TEST_F(IniFileTest, SaveWritesTheCanonicalLayout)
{
    // The two parts add up to 3000 bytes, and the first part ends at byte 2047, where ReadLine
    // splits a line; the saved file shows that split as two value lines.
    const std::string longName = "a=" + std::string(2045, 'x');  // 2047 bytes
    const std::string longRest = "b=" + std::string(951, 'y');    // 953 bytes
    struct Case {
        const char* what;
        std::string file;
        std::string saved;
    } cases[] = {
        {"blanks around = stay in the name, leave the value",
         "[M]\r\na = b \r\n", "[M]\r\na =b\r\n\r\n"},
        {"only the first = splits", "[M]\r\na==b", "[M]\r\na==b\r\n\r\n"},
        {"empty value kept", "[M]\r\na=\r\n", "[M]\r\na=\r\n\r\n"},
        {"white space around the value removed", "[M]\r\na=\t 1 2 \t\r\n", "[M]\r\na=1 2\r\n\r\n"},
        {"no name, or no =, is ignored", "[M]\r\n=b\r\nplain\r\n", ""},
        {"only a first-byte ; is a comment", "[M]\r\n;a=b\r\n  ;a=b\r\n#a=b\r\n",
         "[M]\r\n  ;a=b\r\n#a=b\r\n\r\n"},
        {"brackets stripped, empty key name allowed", "[[Main]]\r\nx=1\r\n[]\r\ny=2\r\n",
         "[Main]\r\nx=1\r\n\r\n[]\r\ny=2\r\n\r\n"},
        {"not headers: values stay in the previous key", "[M]\r\n [N]\r\nx=1\r\n[N] ;x\r\ny=2\r\n",
         "[M]\r\nx=1\r\ny=2\r\n\r\n"},
        {"values before any header", "x=1\r\n[M]\r\ny=2\r\n", "[]\r\nx=1\r\n\r\n[M]\r\ny=2\r\n\r\n"},
        {"white space after a header", "[M] \t\r\nx=1\r\n[N]\r\r\ny=2\r\n",
         "[M]\r\nx=1\r\n\r\n[N]\r\ny=2\r\n\r\n"},
        {"header without values is lost", "[Empty]\r\n[M]\r\nx=1\r\n[Empty]\r\n", "[M]\r\nx=1\r\n\r\n"},
        {"names compare with case", "[Main]\r\nName=1\r\nname=2\r\n[main]\r\nx=3\r\n",
         "[Main]\r\nName=1\r\nname=2\r\n\r\n[main]\r\nx=3\r\n\r\n"},
        {"repeated key and value merge at the first place",
         "[A]\r\nx=1\r\n[B]\r\ny=1\r\n[A]\r\nz=1\r\nx=2\r\n", "[A]\r\nx=2\r\nz=1\r\n\r\n[B]\r\ny=1\r\n\r\n"},
        {"comments and blank lines dropped", ";top\r\n\r\n[M]\r\n\r\n; c\r\nx=1\r\n\r\n", "[M]\r\nx=1\r\n\r\n"},
        {"LF alone ends a line too, last line needs none", "[M]\nx=1\ny=2", "[M]\r\nx=1\r\ny=2\r\n\r\n"},
        {"a CR not before LF is data", "[M]\r\nx=1\ry=2\r\r\n", "[M]\r\nx=1\ry=2\r\n\r\n"},
        {"Big5 texts pass unchanged", "[升級]\r\n許功=精靈|\r\n", "[升級]\r\n許功=精靈|\r\n\r\n"},
        {"a 3000-byte line is read as two", "[M]\r\n" + longName + longRest + "\r\n",
         "[M]\r\n" + longName + "\r\n" + longRest + "\r\n\r\n"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.file);
        // A fresh object for each case, so no values carry over from the case before.
        CIniFile ini;
        ini.SetFilePath(WindowsPath());
        ASSERT_TRUE(ini.Load());
        ini.Save();
        EXPECT_EQ(Read(), c.saved);
    }
}

// Whatever Load reads, Save writes a file that loads the same and saves to
// the same bytes. Lines that look like headers only once trimmed were read
// as values and came back as headers, taking the key's later values along.
TEST_F(IniFileTest, SavedFileLoadsTheSame)
{
    // The second object loads what the first one saved; equal bytes from both saves show that one
    // round of Load and Save already reaches a stable layout.
    const char* files[] = {
        "[Upgrade]\r\n[=]\r\r\nx=1\r\n",          // "[=]" and a lone CR
        "[Upgrade]\r\n[=]\r",
        "[Upgrade]\r\n[note=x] \r\nVersionURL=u\r\n",
        "[Upgrade]\r\n[a=]\t\r\n[b=\xA4]\r\n",   // a Big5 lead byte before "]"
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Write(file);
        CIniFile first;
        first.SetFilePath(WindowsPath());
        ASSERT_TRUE(first.Load());
        first.Save();
        const std::string saved = Read();
        CIniFile second;
        second.SetFilePath(WindowsPath());
        ASSERT_TRUE(second.Load());
        second.Save();
        EXPECT_EQ(Read(), saved);
    }
}

TEST_F(IniFileTest, QueryValueReportsWhatIsMissing)
{
    Write("[Upgrade]\r\nVersionURL=u\r\nEmpty=\r\n");
    CIniFile ini;
    ini.SetFilePath(WindowsPath());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetErrorText(), "");

    // The last case shows that a successful lookup leaves the error text of the earlier failure in
    // place.
    struct Case {
        const char* key;
        const char* value;
        const char* result;
        const char* error;  // error text afterwards; never cleared
    } cases[] = {
        {"Upgrade", "VersionURL", "u", ""},
        {"Upgrade", "Empty", "", ""},
        {"upgrade", "VersionURL", "", "Unable to locate specified key."},
        {"Upgrade", "versionurl", "", "Unable to locate specified value."},
        {"Upgrade", "VersionURL", "u", "Unable to locate specified value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.value);
        EXPECT_EQ(ini.QueryValue(c.key, c.value), c.result);
        EXPECT_EQ(ini.GetErrorText(), c.error);
    }
    // Keys and values are indexed from 0 in file order: Empty is the second value of Upgrade, and
    // a key index of -1 gives -1.
    EXPECT_EQ(ini.LookupKey("Upgrade"), 0);
    EXPECT_EQ(ini.LookupValue(0, "Empty"), 1);
    EXPECT_EQ(ini.LookupValue(-1, "Empty"), -1);
}

TEST_F(IniFileTest, StoreValueReplacesInPlaceOrAppends)
{
    Write("[Upgrade]\r\nA=1\r\nVersionURL=\r\nB=2\r\n[Main]\r\nx=1\r\n");
    CIniFile ini;
    ini.SetFilePath(WindowsPath());
    ASSERT_TRUE(ini.Load());
    // An existing value is replaced where it stands, a new value goes at the end of its key, and a
    // new key goes at the end of the file.
    ini.StoreValue("Upgrade", "VersionURL", "u");
    ini.StoreValue("Main", "y", "2");
    ini.StoreValue("New", "z", "3");
    ini.Save();
    EXPECT_EQ(Read(), "[Upgrade]\r\nA=1\r\nVersionURL=u\r\nB=2\r\n\r\n"
                      "[Main]\r\nx=1\r\ny=2\r\n\r\n"
                      "[New]\r\nz=3\r\n\r\n");
}

TEST_F(IniFileTest, LoadMergesIntoMemory)
{
    Write("[Upgrade]\r\nVersionURL=file\r\n[Main]\r\nx=1\r\n");
    CIniFile ini;
    ini.SetFilePath(WindowsPath());
    // Values stored before Load stay in memory: Main keeps its earlier value ahead of the file's,
    // and the file's value replaces VersionURL. Loading twice adds no duplicates.
    ini.StoreValue("Main", "kept", "m");
    ini.StoreValue("Upgrade", "VersionURL", "memory");
    ASSERT_TRUE(ini.Load());
    ASSERT_TRUE(ini.Load());
    ini.Save();
    EXPECT_EQ(Read(), "[Main]\r\nkept=m\r\nx=1\r\n\r\n[Upgrade]\r\nVersionURL=file\r\n\r\n");
}

TEST_F(IniFileTest, LoadFailsWithoutCreatingAnything)
{
    CIniFile ini;
    ini.SetFilePath(WindowsPath());
    // A file that is missing fails with no error text and is not created by the attempt.
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(ini.GetErrorText(), "");
    EXPECT_FALSE(Exists());

    // A directory of that name exists but is no readable file.
    ASSERT_TRUE(fs::create_directory(m_path));
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(ini.GetErrorText(), "Unable to open ini file.");
}

TEST_F(IniFileTest, SaveOfNothingLeavesAnEmptyFile)
{
    CIniFile ini;
    ini.SetFilePath(WindowsPath());
    // Save with nothing stored still creates the file, and the file holds no bytes.
    ini.Save();
    EXPECT_TRUE(Exists());
    EXPECT_EQ(Read(), "");

    // Unwritable place: nothing happens, memory stays.
    ini.StoreValue("M", "x", "1");
    // The subfolder named missing is never created, so the file cannot be opened there.
    ini.SetFilePath(WindowsPath("missing\\Bresmont.ini"));
    ini.Save();
    EXPECT_EQ(ini.QueryValue("M", "x"), "1");
}

TEST(IniFileReadLine, SplitsAtLineEndsAndAt2047Bytes)
{
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", "", {}},
        {"last line without line end", "abc", {"abc"}},
        {"CR LF", "abc\r\n", {"abc"}},
        {"blank lines", "a\r\n\r\n\nb", {"a", "", "", "b"}},
        {"lone CR stays", "a\rb\n\r", {"a\rb", "\r"}},
        {"CR before CR LF stays", "a\r\r\n", {"a\r"}},
        {"zero byte ends the text", std::string("a\0b\nc", 5), {"a", "c"}},
        {"2046 bytes and CR LF fit", std::string(2046, 'x') + "\r\nz", {std::string(2046, 'x'), "z"}},
        {"2047 bytes fill the buffer", std::string(2047, 'x') + "\r\nz", {std::string(2047, 'x'), "", "z"}},
        {"3000 bytes", std::string(3000, 'x'), {std::string(2047, 'x'), std::string(953, 'x')}},
    };
    // In the zero-byte case, the bytes after the zero up to the line end are dropped, which gives
    // the lines a and c.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.input);
        CIniFile ini;
        std::vector<std::string> lines;
        CString line;
        while (ini.ReadLine(in, line))
            lines.push_back(line.str());
        EXPECT_EQ(lines, c.lines);
        // Each case ends with the stream in a failed state, so the loop stops only when the input
        // is used up, never on an empty line.
        EXPECT_TRUE(in.fail());
    }
}

}  // namespace
