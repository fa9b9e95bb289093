#include "zip_archive.h"
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

const DWORD kBufferSize = 65535;

std::string CraftedPath(const char* name)
{
    return ZipFixture(std::string("crafted/") + name);
}

// Archives whose entries all fail except the last, "ok.txt".
class FailingEntriesTest : public testing::TestWithParam<const char*> {};

// Both ways of writing: through a temporary file, and under the file's own
// name in a fresh folder.
bool Extract(CZipArchive& archive, int index, const std::string& directory, bool newFile)
{
    if (!newFile)
        return archive.ExtractFile(static_cast<DWORD>(index), directory.c_str(), kBufferSize);
    zipfs::FlushBatch written;
    return archive.ExtractNewFile(static_cast<DWORD>(index), directory.c_str(), kBufferSize, written) &&
           written.Flush();
}

TEST_P(FailingEntriesTest, FailAndWriteNothing)
{
    for (bool newFile : {false, true}) {
        ScratchDirectory root;
        const std::string out = root / "out";
        std::filesystem::create_directory(out);
        CZipArchive archive;
        archive.Open(CraftedPath(GetParam()).c_str(), 0, 0);
        const int last = archive.GetNoEntries() - 1;
        ASSERT_GT(last, 0);
        for (int i = 0; i < last; ++i)
            EXPECT_FALSE(Extract(archive, i, out, newFile)) << "entry " << i << (newFile ? " as a new file" : "");
        EXPECT_TRUE(Extract(archive, last, out, newFile));

        using Tree = std::map<std::string, std::string>;
        EXPECT_EQ(ReadTree(root.Path()), (Tree{{"out/", ""}, {"out/ok.txt", "ok\n"}}));
        EXPECT_FALSE(std::filesystem::exists("/kelvarin-zip-evil.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, FailingEntriesTest,
                         testing::Values("bad-names.zip",    // each refused name
                                         "bad-crc.zip",      // deflated and stored
                                         "bad-sizes.zip",    // declared size smaller, larger, cut stream
                                         "bad-local-method.zip",  // local header disagrees on the method
                                         "bad-flags.zip"),        // encrypted, bzip2, AES
                         [](const testing::TestParamInfo<const char*>& info) { return ArchiveCaseName(info.param); });

class NotAnArchiveTest : public testing::TestWithParam<const char*> {};

TEST_P(NotAnArchiveTest, OpenThrowsAndLeavesNothingOpen)
{
    ScratchDirectory out;
    CZipArchive archive;
    EXPECT_THROW(archive.Open(CraftedPath(GetParam()).c_str(), 0, 0), CZipException);
    EXPECT_EQ(archive.GetNoEntries(), 0);
    EXPECT_FALSE(archive.ExtractFile(0, out.Path().c_str(), kBufferSize));
}

INSTANTIATE_TEST_SUITE_P(Hostile, NotAnArchiveTest,
                         testing::Values("missing.zip", "",  // no file; a directory
                                         "not-a-zip.zip", "empty-file.zip", "truncated.zip",
                                         "directory-outside.zip", "count-mismatch.zip", "multi-disk.zip",
                                         "bad-directory-signature.zip",
                                         // Entries without bytes of their own, refused before
                                         // anything is written: local header outside, into
                                         // the directory, data reaching into the next entry or
                                         // the directory, wrong local signature or name, ZIP64
                                         // sizes missing or absurd.
                                         "offset-beyond.zip", "offset-into-directory.zip", "data-into-next.zip",
                                         "data-into-directory.zip", "local-signature.zip", "local-name.zip",
                                         "zip64-missing.zip", "zip64-absurd.zip",
                                         // Shared data: 200 names for one deflated MiB, the
                                         // same in ZIP64 records, an entry inside another.
                                         "overlap-bomb.zip", "overlap-zip64.zip", "overlap-nested.zip"),
                         [](const testing::TestParamInfo<const char*>& info) { return ArchiveCaseName(info.param); });

// An empty target would mean the current directory; the entry must fail
// and nothing may appear there.
TEST(ZipArchive, EmptyDirectoryIsRefused)
{
    ScratchDirectory cwd;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());
    CZipArchive archive;
    archive.Open(CraftedPath("replace.zip").c_str(), 0, 0);
    const bool extracted = archive.ExtractFile(0, "", kBufferSize);
    std::filesystem::current_path(previous);
    EXPECT_FALSE(extracted);
    EXPECT_TRUE(ReadTree(cwd.Path()).empty());
}

TEST(ZipArchive, EntryIndexBeyondTheArchiveFails)
{
    ScratchDirectory out;
    CZipArchive archive;
    archive.Open(CraftedPath("replace.zip").c_str(), 0, 0);
    EXPECT_FALSE(archive.ExtractFile(1, out.Path().c_str(), kBufferSize));
    EXPECT_FALSE(archive.ExtractFile(0xFFFFFFFF, out.Path().c_str(), kBufferSize));
    EXPECT_TRUE(archive.ExtractFile(0, out.Path().c_str(), kBufferSize));
}

// Every single-byte change and every truncation of a small ZIP64 archive:
// whatever Open and ExtractFile make of it, nothing is read out of bounds
// (the sanitizers watch) and nothing is written outside the target.
TEST(ZipArchive, DamagedArchivesStayContained)
{
    const std::string good = ReadWholeFile(CraftedPath("zip64-crafted.zip"));
    ScratchDirectory root;
    const std::string damaged = root / "damaged.zip";
    const std::string out = root / "out";
    std::vector<std::string> variants;
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        variants.push_back(flipped);
        variants.push_back(good.substr(0, at));
    }
    for (const std::string& variant : variants) {
        WriteWholeFile(damaged, variant);
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        CZipArchive archive;
        try {
            archive.Open(damaged.c_str(), 0, 0);
        } catch (const CZipException&) {
            continue;
        }
        for (int i = 0; i < archive.GetNoEntries(); ++i)
            archive.ExtractFile(static_cast<DWORD>(i), out.c_str(), kBufferSize);
    }
    for (const auto& item : std::filesystem::directory_iterator(root.Path()))
        EXPECT_TRUE(item.path().filename() == "damaged.zip" || item.path().filename() == "out") << item.path();
}

struct Replacement {
    const char* archive;
    bool extracted;
    const char* content;  // of keep.txt afterwards; it held "good\n"
};

void PrintTo(const Replacement& param, std::ostream* out)
{
    *out << param.archive;
}

class ReplacementTest : public testing::TestWithParam<Replacement> {};

TEST_P(ReplacementTest, ReplacesAnExistingFileOnlyWithAVerifiedOne)
{
    ScratchDirectory out;
    WriteWholeFile(out / "keep.txt", "good\n");
    CZipArchive archive;
    archive.Open(CraftedPath(GetParam().archive).c_str(), 0, 0);
    EXPECT_EQ(archive.ExtractFile(0, out.Path().c_str(), kBufferSize), GetParam().extracted);
    using Tree = std::map<std::string, std::string>;
    EXPECT_EQ(ReadTree(out.Path()), (Tree{{"keep.txt", GetParam().content}}));
}

TEST(ZipArchive, NewFileNeverReplacesAnExistingOne)
{
    ScratchDirectory out;
    WriteWholeFile(out / "keep.txt", "good\n");
    CZipArchive archive;
    archive.Open(CraftedPath("replace.zip").c_str(), 0, 0);
    zipfs::FlushBatch written;
    EXPECT_FALSE(archive.ExtractNewFile(0, out.Path().c_str(), kBufferSize, written));
    using Tree = std::map<std::string, std::string>;
    EXPECT_EQ(ReadTree(out.Path()), (Tree{{"keep.txt", "good\n"}}));
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacementTest,
                         testing::Values(Replacement{"replace.zip", true, "new\n"},
                                         Replacement{"replace-bad.zip", false, "good\n"}),
                         [](const testing::TestParamInfo<Replacement>& info) {
                             return ArchiveCaseName(info.param.archive);
                         });

}  // namespace
