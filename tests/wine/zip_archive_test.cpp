// The zip layer on Windows: entry names become the right UTF-16 file names,
// refused names and archives write nothing, and extraction replaces
// existing files.
#include "wide_file.h"
#include "zip_archive.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

namespace {

// Buffer size passed to every ExtractFile call.
const DWORD kBufferSize = 65535;

using Tree = std::map<std::wstring, std::string>;

std::string Fixture(const char* name)
{
    // The fixture archives sit in the crafted subdirectory of ZIP_FIXTURE_DIR.
    return std::string(ZIP_FIXTURE_DIR) + "/crafted/" + name;
}

// Everything below `root`, listed with the W functions; directories end in "\".
void ListTree(const std::wstring& root, const std::wstring& prefix, Tree& tree)
{
    WIN32_FIND_DATAW found;
    // A missing root leaves tree unchanged. Keys are paths relative to root with backslashes,
    // files map to their content and directories to "", and each subdirectory is walked in turn.
    HANDLE search = FindFirstFileW((root + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[prefix + name + L"\\"] = "";
            ListTree(root + L"\\" + name, prefix + name + L"\\", tree);
        } else {
            tree[prefix + name] = ReadWholeFile(root + L"\\" + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void RemoveTree(const std::wstring& root)
{
    Tree tree;
    ListTree(root, L"", tree);
    // Walking the sorted map in reverse visits "a\\b.txt" before "a\\", so each directory's
    // contents are deleted before RemoveDirectoryW reaches the directory itself.
    for (auto item = tree.rbegin(); item != tree.rend(); ++item) {
        std::wstring path = root + L"\\" + item->first;
        if (item->first.back() == L'\\')
            RemoveDirectoryW(path.c_str());
        else
            DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(root.c_str());
}

// A fresh directory under the temp directory, with an ASCII name so that it
// passes unchanged as an ANSI path.
class ZipOnWindows : public testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps concurrent runs apart, and the RemoveTree call clears anything left
        // from an earlier run with the same id.
        m_root = std::string(temp) + "kvzip" + std::to_string(GetCurrentProcessId());
        m_out = m_root + "\\out";
        RemoveTree(Wide(m_root));
        ASSERT_TRUE(CreateDirectoryA(m_root.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(m_out.c_str(), nullptr));
    }

    void TearDown() override { RemoveTree(Wide(m_root)); }

    // Widens each byte to one wchar_t, which keeps ASCII text unchanged.
    static std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

    // Extracts every entry; the results in order.
    std::string Extract(const char* archiveName)
    {
        CZipArchive archive;
        archive.Open(Fixture(archiveName).c_str(), 0, 0);
        std::string results;
        // One character per entry, '1' when extracted and '0' when refused. For example, "001"
        // means only the third entry was written.
        for (int i = 0; i < archive.GetNoEntries(); ++i)
            results += archive.ExtractFile(static_cast<DWORD>(i), m_out.c_str(), kBufferSize) ? '1' : '0';
        return results;
    }

    Tree Listing(const std::string& directory)
    {
        Tree tree;
        ListTree(Wide(directory), L"", tree);
        return tree;
    }

    std::string m_root;
    std::string m_out;
};

TEST_F(ZipOnWindows, Big5AndUtf8NamesBecomeUnicodeFileNames)
{
    // The code page 950 and UTF-8 archives must give the same Unicode names. Each file's content
    // is its entry name in UTF-8, which shows the right entry landed under the right name.
    for (const char* archive : {"names-cp950.zip", "names-utf8.zip"}) {
        SCOPED_TRACE(archive);
        EXPECT_EQ(Extract(archive).find('0'), std::string::npos);
        Tree tree = Listing(m_out);
        EXPECT_EQ(tree[L"升級說明\\"], "");
        EXPECT_EQ(tree[L"升級說明\\讀我.txt"], u8"升級說明/讀我.txt");
        EXPECT_EQ(tree[L"許功蓋.txt"], u8"許功蓋.txt");
    }
    EXPECT_EQ(Listing(m_out)[L"sub\\win.txt"], "backslash\n");
}

TEST_F(ZipOnWindows, RefusedNamesWriteNothing)
{
    std::string results = Extract("bad-names.zip");
    // Every entry except the last must be refused. Only out\\ok.txt may appear under the root, and
    // nothing may land at C:\\evil.txt.
    EXPECT_EQ(results, std::string(results.size() - 1, '0') + "1");
    EXPECT_EQ(Listing(m_root), (Tree{{L"out\\", ""}, {L"out\\ok.txt", "ok\n"}}));
    EXPECT_EQ(GetFileAttributesW(L"C:\\evil.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ZipOnWindows, ReplacesAnExistingFileOnlyWithAVerifiedOne)
{
    struct Case {
        const char* archive;
        const char* results;
        const char* content;
    };
    // Before each case, keep.txt is rewritten as "good\n". The refused entry must leave it alone,
    // while the valid one replaces it with "new\n".
    for (const Case& c : {Case{"replace-bad.zip", "0", "good\n"}, Case{"replace.zip", "1", "new\n"}}) {
        SCOPED_TRACE(c.archive);
        HANDLE file = CreateFileA((m_out + "\\keep.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "good\n", 5, &written, nullptr);
        CloseHandle(file);
        EXPECT_EQ(Extract(c.archive), c.results);
        EXPECT_EQ(Listing(m_out), (Tree{{L"keep.txt", c.content}}));
    }
}

TEST_F(ZipOnWindows, SharedDataIsRefusedBeforeAnythingIsWritten)
{
    // Each archive must fail in Open. ExtractFile on entry 0 still returns false afterwards, and
    // the root holds only the empty out directory.
    for (const char* name : {"overlap-bomb.zip", "overlap-zip64.zip", "local-name.zip"}) {
        SCOPED_TRACE(name);
        CZipArchive archive;
        EXPECT_THROW(archive.Open(Fixture(name).c_str(), 0, 0), CZipException);
        EXPECT_FALSE(archive.ExtractFile(0, m_out.c_str(), kBufferSize));
    }
    EXPECT_EQ(Listing(m_root), (Tree{{L"out\\", ""}}));
}

// An empty target would be the current directory.
TEST_F(ZipOnWindows, EmptyTargetWritesNothing)
{
    // Switches into m_out so that a write to the current directory would show up in the listing.
    // The old directory is restored before the checks, so a failing expectation cannot leave it
    // changed.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(m_out.c_str()));
    CZipArchive archive;
    archive.Open(Fixture("replace.zip").c_str(), 0, 0);
    const bool extracted = archive.ExtractFile(0, "", kBufferSize);
    SetCurrentDirectoryA(previous);
    EXPECT_FALSE(extracted);
    EXPECT_EQ(Listing(m_root), (Tree{{L"out\\", ""}}));
}

TEST_F(ZipOnWindows, MissingArchiveThrows)
{
    // Open reports a missing archive by throwing CZipException.
    CZipArchive archive;
    EXPECT_THROW(archive.Open(Fixture("missing.zip").c_str(), 0, 0), CZipException);
}

}  // namespace
