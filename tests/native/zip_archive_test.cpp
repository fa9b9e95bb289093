/*
 * Extracts archives from files on disk with CZipArchive and compares the result with reference
 * trees read by ReadTree. The fixtures cover archives made by common tools with deflate, store,
 * ZIP64 and streamed entries, and crafted archives with Big5 or UTF-8 names and ZIP64-only
 * records. Other tests vary the buffer size and the extraction order, and pass a 16-bit entry
 * index. Every case expects all entries to extract and the output to match exactly.
 */
#include "zip_archive.h"
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// What the progress page passes.
const DWORD kBufferSize = 65535;

// Extracts every entry in order; the index of the first failure, or -1.
int ExtractAll(CZipArchive& archive, const std::string& directory, DWORD bufferSize = kBufferSize)
{
    // Entries are taken in index order and it stops at the first failure. -1 means every entry was
    // written.
    for (int i = 0; i < archive.GetNoEntries(); ++i) {
        if (!archive.ExtractFile(static_cast<DWORD>(i), directory.c_str(), bufferSize))
            return i;
    }
    return -1;
}

struct ToolArchive {
    const char* archive;
    // A folder under the fixtures' trees/ whose ReadTree the extraction must match.
    const char* tree;  // the tree it was made from
};

void PrintTo(const ToolArchive& param, std::ostream* out)
{
    *out << param.archive;
}

class ToolArchiveTest : public testing::TestWithParam<ToolArchive> {};

TEST_P(ToolArchiveTest, ExtractsToTheTreeItWasMadeFrom)
{
    ScratchDirectory out;
    CZipArchive archive;
    archive.Open(ZipFixture(std::string("real/") + GetParam().archive).c_str(), 0, 0);
    EXPECT_EQ(ExtractAll(archive, out.Path()), -1);
    EXPECT_EQ(ReadTree(out.Path()), ReadTree(ZipFixture(std::string("trees/") + GetParam().tree)));
}

INSTANTIATE_TEST_SUITE_P(
    RealTools, ToolArchiveTest,
    testing::Values(ToolArchive{"infozip-deflate.zip", "ascii"}, ToolArchive{"infozip-store.zip", "ascii"},
                    ToolArchive{"infozip-zip64.zip", "ascii"}, ToolArchive{"python-deflate.zip", "unicode"},
                    ToolArchive{"python-store.zip", "unicode"}, ToolArchive{"python-zip64.zip", "unicode"},
                    ToolArchive{"python-stream.zip", "unicode"}, ToolArchive{"bsdtar-deflate.zip", "unicode"},
                    ToolArchive{"bsdtar-store.zip", "unicode"}, ToolArchive{"bsdtar-zip64.zip", "unicode"},
                    ToolArchive{"7zip-deflate.zip", "unicode"}, ToolArchive{"7zip-store.zip", "unicode"}),
    [](const testing::TestParamInfo<ToolArchive>& info) { return ArchiveCaseName(info.param.archive); });

TEST(ZipArchive, AnyBufferSizeAndAnyOrderGiveTheSameFiles)
{
    const std::string archivePath = ZipFixture("real/python-stream.zip");
    const auto expected = ReadTree(ZipFixture("trees/unicode"));
    // A buffer size of 0, a small one and one of 1 MiB must all give the same files.
    for (DWORD bufferSize : {DWORD(0), DWORD(4096), DWORD(1 << 20)}) {
        SCOPED_TRACE(bufferSize);
        ScratchDirectory out;
        CZipArchive archive;
        archive.Open(archivePath.c_str(), 0, 0);
        EXPECT_EQ(ExtractAll(archive, out.Path(), bufferSize), -1);
        EXPECT_EQ(ReadTree(out.Path()), expected);
    }

    ScratchDirectory out;
    CZipArchive archive;
    archive.Open(archivePath.c_str(), 0, 0);
    // i-- > 0 runs from the last index down to 0, so each entry is extracted before those that
    // precede it.
    for (int i = archive.GetNoEntries(); i-- > 0;)
        EXPECT_TRUE(archive.ExtractFile(static_cast<DWORD>(i), out.Path().c_str(), kBufferSize)) << i;
    EXPECT_EQ(ReadTree(out.Path()), expected);
}

struct CraftedArchive {
    const char* archive;
    std::map<std::string, std::string> files;
};

void PrintTo(const CraftedArchive& param, std::ostream* out)
{
    *out << param.archive;
}

class CraftedArchiveTest : public testing::TestWithParam<CraftedArchive> {};

TEST_P(CraftedArchiveTest, WritesTheNamedFiles)
{
    ScratchDirectory out;
    CZipArchive archive;
    archive.Open(ZipFixture(std::string("crafted/") + GetParam().archive).c_str(), 0, 0);
    EXPECT_EQ(ExtractAll(archive, out.Path()), -1);
    EXPECT_EQ(ReadTree(out.Path()), GetParam().files);
}

// 200 copies of a nine-character word, 1800 bytes, used as the contents of both files in the ZIP64
// archive.
const std::string kBresmont = [] {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Bresmont ";
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Crafted, CraftedArchiveTest,
    testing::Values(
        // Big5 names without the UTF-8 flag, one with a "\" trail byte; the
        // archive comment holds a false end record.
        CraftedArchive{"names-cp950.zip",
                       {{u8"升級說明/", ""},
                        {u8"升級說明/讀我.txt", u8"升級說明/讀我.txt"},
                        {u8"許功蓋.txt", u8"許功蓋.txt"}}},
        CraftedArchive{"names-utf8.zip",
                       {{u8"升級說明/", ""},
                        {u8"升級說明/讀我.txt", u8"升級說明/讀我.txt"},
                        {u8"許功蓋.txt", u8"許功蓋.txt"},
                        {"sub/", ""},
                        {"sub/win.txt", "backslash\n"}}},
        // Sizes and offsets only in ZIP64 extra fields, ZIP64 end records.
        CraftedArchive{"zip64-crafted.zip", {{"dir/", ""}, {"dir/a.txt", kBresmont}, {"b.txt", kBresmont}}},
        CraftedArchive{"empty.zip", {}}),
    [](const testing::TestParamInfo<CraftedArchive>& info) { return ArchiveCaseName(info.param.archive); });

TEST(ZipArchive, ExtractsEveryEntryBeyondA16BitIndex)
{
    ScratchDirectory out;
    CZipArchive archive;
    archive.Open(ZipFixture("many.zip").c_str(), 0, 0);
    ASSERT_EQ(archive.GetNoEntries(), 70000);
    // The archive holds 70000 entries, more than a 16-bit index can count.
    EXPECT_EQ(ExtractAll(archive, out.Path()), -1);

    int files = 0;
    // Only regular files are counted, so folders do not add to the 70000.
    for (const auto& item : std::filesystem::recursive_directory_iterator(out.Path()))
        files += item.is_regular_file();
    EXPECT_EQ(files, 70000);
    // The samples sit on both sides of the 16-bit limit. For example, i = 65536 gives
    // d65/f65536.txt, which must hold "65536\n".
    for (int i : {0, 65535, 65536, 69999}) {
        char name[32];
        snprintf(name, sizeof name, "d%02d/f%05d.txt", i / 1000, i);
        EXPECT_EQ(ReadWholeFile(out / name), std::to_string(i) + "\n") << name;
    }
}

}  // namespace
