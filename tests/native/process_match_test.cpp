// Which running processes count as the product's programs.
#include "install/process_match.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Builds the list of names that the product counts as its programs, in the order given.
CStringArray Names(std::initializer_list<const char*> names)
{
    CStringArray array;
    for (const char* name : names)
        array.Add(name);
    return array;
}

// Gives the function maxIds slots and keeps only as many ids as the count it returns, so a test
// sees exactly the ids written.
std::vector<DWORD> Match(const CStringArray& names, const std::vector<RunningProcess>& processes,
                         int maxIds = 1024)
{
    // Sized to exactly maxIds, so any write beyond the room reported lands outside the vector.
    std::vector<DWORD> ids(static_cast<std::size_t>(maxIds));
    int count = MatchProductProcesses(names, processes, ids.data(), maxIds);
    ids.resize(static_cast<std::size_t>(count));
    return ids;
}

struct MatchCase {
    const char* what;
    std::vector<const char*> listed;
    std::vector<RunningProcess> running;
    std::vector<DWORD> expected;
};

class MatchTable : public testing::TestWithParam<MatchCase> {};

// Names match whole and without regard to ASCII case, kelvarin.exe is never reported, and each
// matching process is reported once, in snapshot order.
TEST_P(MatchTable, ReportsExactlyTheProductsProcesses)
{
    const MatchCase& c = GetParam();
    CStringArray names;
    for (const char* name : c.listed)
        names.Add(name);
    EXPECT_EQ(Match(names, c.running), c.expected) << c.what;
}

// Big5 兀 and 乙 differ only in a trail byte that reads as 'a' or 'A'.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchTable,
    testing::Values(
        MatchCase{"same name", {"dorvane.exe"}, {{7, "dorvane.exe"}}, {7}},
        MatchCase{"name in other case", {"dorvane.exe"}, {{7, "DORVANE.EXE"}, {8, "Dorvane.exe"}}, {7, 8}},
        MatchCase{"listed name in other case", {"Dorvane.EXE"}, {{7, "dorvane.exe"}}, {7}},
        MatchCase{"longer name holding a listed one", {"dorvane.exe"}, {{7, "mydorvane.exe"}}, {}},
        MatchCase{"short listed name is no wildcard", {"a.exe", "data.exe"}, {{7, "java.exe"}, {8, "data.exe"}}, {8}},
        MatchCase{"upgrade program never, even when listed", {"kelvarin.exe", "dorvane.exe"},
                  {{5, "kelvarin.exe"}, {6, "KELVARIN.EXE"}, {7, "dorvane.exe"}}, {7}},
        MatchCase{"listed twice, reported once", {"dorvane.exe", "dorvane.exe"}, {{7, "dorvane.exe"}}, {7}},
        MatchCase{"snapshot order kept", {"a.exe", "b.exe"}, {{9, "b.exe"}, {3, "x.exe"}, {4, "a.exe"}, {2, "b.exe"}}, {9, 4, 2}},
        MatchCase{"nothing listed", {}, {{7, "dorvane.exe"}}, {}},
        MatchCase{"nothing running", {"dorvane.exe"}, {}, {}},
        MatchCase{"double-byte characters not case-folded", {"兀.exe"}, {{7, "乙.exe"}, {8, "兀.EXE"}}, {8}}),
    [](const testing::TestParamInfo<MatchCase>& info) { return "case" + std::to_string(info.index); });

TEST(MatchProductProcesses, StopsWhenTheIdArrayIsFull)
{
    // The 1500 odd ids from 1 to 2999 run dorvane.exe, plus id 9999, which gives more matches than
    // the 1024 slots.
    std::vector<RunningProcess> running;
    for (DWORD id = 1; id <= 3000; ++id)
        running.push_back({id, id % 2 ? "dorvane.exe" : "helper.exe"});
    running.push_back({9999, "dorvane.exe"});

    // Exactly 1024 slots: the sanitizer would catch a write past them.
    std::vector<DWORD> ids = Match(Names({"dorvane.exe"}), running, 1024);

    // The matches are the odd ids in order, so the 1024th is 2 × 1024 − 1 = 2047, and 9999 is
    // never reached.
    ASSERT_EQ(ids.size(), 1024u);
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 2047u);
}

TEST(MatchProductProcesses, FillsAnArrayToTheLastSlot)
{
    // Three matches fill three slots exactly, and with two slots only the first two are kept, with
    // no write past them.
    std::vector<RunningProcess> running = {{1, "a.exe"}, {2, "a.exe"}, {3, "a.exe"}};
    EXPECT_EQ(Match(Names({"a.exe"}), running, 3), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_EQ(Match(Names({"a.exe"}), running, 2), (std::vector<DWORD>{1, 2}));
}

}  // namespace
