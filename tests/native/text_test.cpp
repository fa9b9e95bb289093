/*
 * Checks the string and list helpers that the other code is built on, above all on Big5 text.
 * Find, the trims and MakeLower step over a double-byte character as one unit, so a trail byte
 * equal to '|', '\', ']' or 'A' is never matched, removed or lowered. Compare orders by bytes with
 * a prefix first. Left, Right and Mid clamp counts to the text, and Format is not limited to short
 * results. CList positions walk from head to tail, and FindIndex gives null outside the list.
 */
#include "collections.h"
#include "cstring.h"

#include <gtest/gtest.h>

namespace {

// "\xA7\x5C" is a Big5 character whose trail byte is the byte of "\".  (功 is A5 5C.)
// "\xAC\x7C" is a Big5 character whose trail byte is "|".
const char kTrailBackslash[] = "\xA7\x5C";
const char kTrailBar[] = "\xAC\x7C";

TEST(CStringFind, StepsOverDoubleByteCharacters)
{
    CString text = CString(kTrailBar) + "|x";
    // The first two bytes are one character, so the first real '|' is at index 2.
    EXPECT_EQ(text.Find('|'), 2);
    EXPECT_EQ(text.Find("|x"), 2);
    // The only '|' byte here is a trail byte, so nothing is found.
    EXPECT_EQ(CString(kTrailBar).Find('|'), -1);
    // The search starts at index 3, so it finds the second 'c'.
    EXPECT_EQ(CString("abcabc").Find('c', 3), 5);
    EXPECT_EQ(CString("abc").Find("zz"), -1);
}

TEST(CStringTrim, KeepsTrailBytesThatLookLikeTrimmedCharacters)
{
    struct Case {
        CString input;
        CString right;  // after TrimRight()
        CString both;   // after Trim()
    } cases[] = {
        {" \t a b \r\n", " \t a b", "a b"},
        {"", "", ""},
        {"   ", "", ""},
        {CString("x") + kTrailBackslash, CString("x") + kTrailBackslash, CString("x") + kTrailBackslash},
    };
    for (auto& c : cases) {
        CString right = c.input, both = c.input;
        EXPECT_EQ(right.TrimRight(), c.right);
        EXPECT_EQ(both.Trim(), c.both);
    }

    CString header = "[[Main]]";
    // Each trim removes every repeated copy of its character and returns the string, so the calls
    // chain and both brackets go.
    EXPECT_EQ(header.TrimLeft('[').TrimRight(']'), "Main");
    // "\xA4\x5D" ends in the byte of "]" but is one character: it stays.
    CString dbcs = "[\xA4\x5D]";
    EXPECT_EQ(dbcs.TrimLeft('[').TrimRight(']'), "\xA4\x5D");
}

TEST(CStringCompare, CharacterOrderWithPrefixesLess)
{
    // Compared as text, '1' orders before '9', so "10.0" sorts before "9.0".
    EXPECT_LT(CString("10.0").Compare("9.0"), 0);
    EXPECT_GT(CString("31").Compare("290"), 0);
    EXPECT_LT(CString("2.0").Compare("2.0.1"), 0);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    // The lead byte 0xA4 orders after 'z' (0x7A), so bytes compare as unsigned values.
    EXPECT_GT(CString("\xA4\x40").Compare("z"), 0);
    EXPECT_NE(CString("Main").Compare("main"), 0);
    EXPECT_EQ(CString("Main").CompareNoCase("main"), 0);
}

TEST(CStringCase, OnlySingleByteCharactersChange)
{
    // "\xA4\x41" has the trail byte "A", which must not become "a".
    CString text = CString("Dorvane.EXE") + "\xA4\x41";
    EXPECT_EQ(text.MakeLower(), CString("dorvane.exe") + "\xA4\x41");
}

TEST(CStringParts, LeftRightMidClampToTheText)
{
    CString text = "abcdef";
    EXPECT_EQ(text.Left(2), "ab");
    EXPECT_EQ(text.Left(99), "abcdef");
    EXPECT_EQ(text.Right(2), "ef");
    EXPECT_EQ(text.Right(0), "");
    EXPECT_EQ(text.Mid(4), "ef");
    EXPECT_EQ(text.Mid(9), "");
    EXPECT_EQ(text.Mid(1, 2), "bc");
}

TEST(CStringFormat, FormatsLongTexts)
{
    CString text;
    text.Format("%d KB / %d KB @ %1.1f KB/s", 160, 1000, 128.0);
    EXPECT_EQ(text, "160 KB / 1000 KB @ 128.0 KB/s");
    text.Format("%s", std::string(5000, 'x').c_str());
    // All 5000 characters arrive, so Format sizes its result from the formatted text.
    EXPECT_EQ(text.GetLength(), 5000);
}

TEST(CList, PositionsWalkInOrder)
{
    CList<int> list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    for (int i = 0; i < 3; ++i) list.AddTail(i * 10);
    int seen = 0;
    // GetNext returns the element at pos and moves pos on. After the tail pos becomes null, which
    // ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;) EXPECT_EQ(list.GetNext(pos), 10 * seen++);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), 20);
    // Index 3 is one past the last of three elements, and like -1 it yields null.
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

}  // namespace
