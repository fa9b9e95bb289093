/*
 * Checks MakeUpgradePlan, which turns archive entries of a name and a size into ordered file and
 * folder lists plus a total size, or refuses the whole package. Names ending in a separator are
 * folders. Refusal covers several cases: anything at or under the top-level temp folder in any
 * case or reached through "./", and a name repeated once case and separators are folded. It also
 * covers a name used as both file and folder, a refused name, and sizes whose sum overflows 64
 * bits. MegabytesFor rounds a byte count up to whole megabytes.
 */
#include "install/upgrade_plan.h"

#include <gtest/gtest.h>

namespace {

struct PlanCase {
    const char* name;
    std::vector<PackageEntry> entries;
    bool accepted;
};

void PrintTo(const PlanCase& test, std::ostream* out)
{
    *out << test.name;
}

class UpgradePlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(UpgradePlanTest, AcceptsOrRefusesThePackage)
{
    UpgradePlan plan;
    // Only acceptance is checked here; the plan's contents are checked below.
    EXPECT_EQ(MakeUpgradePlan(GetParam().entries, plan), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UpgradePlanTest,
    testing::Values(PlanCase{"files_and_folders", {{"a.txt", 1}, {"help/", 0}, {"help/b.txt", 2}}, true},
                    PlanCase{"temp_lookalikes", {{"temp.txt", 1}, {"temporary/a", 1}, {"x/temp/a", 1}}, true},
                    PlanCase{"under_temp", {{"temp/a.txt", 1}}, false},
                    PlanCase{"under_temp_other_case", {{"TeMp\\a.txt", 1}}, false},
                    PlanCase{"temp_itself", {{"temp/", 0}}, false},
                    PlanCase{"temp_through_dot", {{"./temp/a.txt", 1}}, false},
                    PlanCase{"same_file_twice", {{"a.txt", 1}, {"a.txt", 1}}, false},
                    PlanCase{"same_file_other_case_and_separator", {{"Help/A.txt", 1}, {"help\\a.TXT", 1}}, false},
                    PlanCase{"same_folder_twice", {{"help/", 0}, {"HELP/", 0}}, false},
                    PlanCase{"file_and_folder_of_one_name", {{"help", 1}, {"help/", 0}}, false},
                    PlanCase{"refused_name", {{"../x", 1}}, false},
                    PlanCase{"sizes_that_wrap", {{"a", UINT64_MAX}, {"b", 1}}, false}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(UpgradePlan, ListsFilesAndFoldersInArchiveOrderWithTheirTotalSize)
{
    UpgradePlan plan;
    // "./" names the archive root and adds nothing. Backslashes become '/', and a folder loses its
    // trailing separator.
    ASSERT_TRUE(MakeUpgradePlan({{"b.txt", 10}, {"./", 0}, {"help/", 0}, {"help\\a.txt", 5}}, plan));
    EXPECT_EQ(plan.files, (std::vector<std::string>{"b.txt", "help/a.txt"}));
    EXPECT_EQ(plan.folders, std::vector<std::string>{"help"});
    EXPECT_EQ(plan.totalSize, 15u);
}

TEST(UpgradePlan, MegabytesRoundUp)
{
    // Any part of a megabyte counts as a whole one: 1048577 bytes is 1 MB and 1 byte, so 2.
    EXPECT_EQ(MegabytesFor(0), 0u);
    EXPECT_EQ(MegabytesFor(1), 1u);
    EXPECT_EQ(MegabytesFor(1048576), 1u);
    EXPECT_EQ(MegabytesFor(1048577), 2u);
    // (2^64 - 1) / 2^20 is just under 2^44, so rounding up gives exactly 17592186044416 without
    // wrapping.
    EXPECT_EQ(MegabytesFor(UINT64_MAX), 17592186044416u);
}

}  // namespace
