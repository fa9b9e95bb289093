#include "cstring.h"

#include <gtest/gtest.h>
#include <windows.h>

// The prefix must run with the Big5 ANSI code page, or every narrow text of
// the program would be misread.
TEST(WinePrefix, AnsiCodePageIs950)
{
    EXPECT_EQ(GetACP(), 950u);
}

TEST(WinePrefix, LiteralsAreBig5)
{
    CString text("升級");
    ASSERT_EQ(text.GetLength(), 4);
    wchar_t wide[8] = {};
    MultiByteToWideChar(950, 0, text, -1, wide, 8);
    EXPECT_EQ(wide[0], 0x5347);
    EXPECT_EQ(wide[1], 0x7D1A);
}
