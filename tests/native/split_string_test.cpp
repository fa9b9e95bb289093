#include "split_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "尚" is A9 7C in Big5: its trail byte is the byte of "|".
const char kTrailBar[] = "\xA9\x7C";

std::vector<std::string> Split(const CString& text, const CString& delimiter)
{
    CStringArray parts;
    parts.Add("left over from an earlier call");
    SplitString(text, parts, delimiter);
    std::vector<std::string> pieces;
    for (int i = 0; i < parts.GetSize(); ++i)
        pieces.push_back(parts[i].str());
    return pieces;
}

TEST(SplitString, PiecesBetweenDelimiters)
{
    struct Case {
        CString text;
        CString delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a;;c", ";", {"a", "", "c"}},
        {";a", ";", {"", "a"}},
        {"a;", ";", {"a"}},
        {"a;;", ";", {"a", ""}},
        {";", ";", {""}},
        {"", ";", {}},
        {"abc", ";", {"abc"}},
        {"host/dir/file.zip", "/", {"host", "dir", "file.zip"}},
        {"12,Bresmont,,305", ",", {"12", "Bresmont", "", "305"}},
        {"a||b", "||", {"a", "b"}},
        // A Big5 character whose trail byte is "|" is one character.
        {CString(kTrailBar), "|", {kTrailBar}},
        {CString(kTrailBar) + "|x", "|", {kTrailBar, "x"}},
        {CString("x|") + kTrailBar + kTrailBar + "|", "|", {"x", std::string(kTrailBar) + kTrailBar}},
        // A lead byte at the very end stands alone.
        {"a|\xAC", "|", {"a", "\xAC"}},
        // No delimiter to split at: the text is its one piece.
        {"a;b", "", {"a;b"}},
        {"", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, c.delimiter), c.pieces) << "text: " << c.text.str();
}

TEST(SplitString, Big5LiteralWithBarTrailByte)
{
    ASSERT_EQ(CString("尚"), CString(kTrailBar));
    EXPECT_EQ(Split("尚品|版本", "|"), (std::vector<std::string>{"尚品", "版本"}));
}

}  // namespace
