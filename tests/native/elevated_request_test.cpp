// The elevated copy's command line: written by the first copy, read by the
// elevated copy, which installs only what is signed and only into the folder
// of its own kelvarin.exe.
#include "install/elevated_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The folder the reader is told holds its own program; Read passes it on every call.
const char kOwnFolder[] = "C:\\Program Files\\Bresmont";

// The offer carries blanks, double-byte bytes, quotes, "?", "&" and "%", so every escape in the
// parameters is exercised.
CVersionInfo SignedOffer()
{
    CVersionInfo offer;
    offer.m_nProductID = 12;
    offer.m_strProduct = "Bresmont \xA4\xC9\xAF\xC5";  // "升級" in code page 950, and a blank
    offer.m_strVersion = "2.3";
    offer.m_strBuild = "320";
    offer.m_strPackageURLs = "http://dl.example.com/b 23.zip;http://m.example.com/b23.zip?a=\"1\"&b=%";
    offer.m_strExtra = "sha256=00ff;sig=ab+/cd==";
    return offer;
}

// Compares all six fields, so a field lost or changed on the way through the command line fails
// the test.
bool SameOffer(const CVersionInfo& a, const CVersionInfo& b)
{
    return a.m_nProductID == b.m_nProductID && a.m_strProduct == b.m_strProduct &&
           a.m_strVersion == b.m_strVersion && a.m_strBuild == b.m_strBuild &&
           a.m_strPackageURLs == b.m_strPackageURLs && a.m_strExtra == b.m_strExtra;
}

// Signed means here: exactly the offer above.
bool IsTheSignedOffer(const CVersionInfo& offer)
{
    // Accepts this exact offer and nothing else, so changing any field makes the reader refuse it.
    return SameOffer(offer, SignedOffer());
}

// The program's quoted path comes first, as on a real command line, so the reader must skip it
// before the switch.
std::string CommandLine(const CString& folder, const CVersionInfo& offer)
{
    return "\"C:\\Program Files\\Bresmont\\kelvarin.exe\" " + ElevatedCopyParameters(folder, offer).str();
}

ElevatedRequest Read(const std::string& commandLine, CVersionInfo* offer, bool keyBuiltIn = true)
{
    return ReadElevatedRequest(commandLine.c_str(), kOwnFolder, keyBuiltIn, IsTheSignedOffer, offer);
}

// Seven words follow the switch: folder, id, product, version, build, URLs and extra. A blank
// becomes %20, and bytes needing escapes take upper-case hex, such as %3F, %22, %26 and %25, while
// ":", "/", ";", "=" and "+" pass unchanged.
TEST(ElevatedRequest, ParametersAreOneWordPerFieldWithoutBlanksOrQuotes)
{
    std::string parameters = ElevatedCopyParameters(kOwnFolder, SignedOffer()).str();
    EXPECT_EQ(parameters,
              "/elevated-upgrade C:\\Program%20Files\\Bresmont 12 Bresmont%20%A4%C9%AF%C5 2.3 320 "
              "http://dl.example.com/b%2023.zip;http://m.example.com/b23.zip%3Fa=%221%22%26b=%25 "
              "sha256=00ff;sig=ab+/cd==");
}

TEST(ElevatedRequest, TheOfferComesBackWhole)
{
    CVersionInfo offer;
    ASSERT_EQ(Read(CommandLine(kOwnFolder, SignedOffer()), &offer), ElevatedRequest::kAccepted);
    EXPECT_TRUE(SameOffer(offer, SignedOffer()));
}

// With the extra emptied and every offer accepted, the round trip shows that an empty field comes
// back empty rather than shifting the fields after it.
TEST(ElevatedRequest, EmptyFieldsCrossToo)
{
    CVersionInfo unsignedOffer = SignedOffer();
    unsignedOffer.m_strExtra = "";
    CVersionInfo offer;
    auto anything = [](const CVersionInfo&) { return true; };
    ASSERT_EQ(ReadElevatedRequest(CommandLine(kOwnFolder, unsignedOffer).c_str(), kOwnFolder, true, anything, &offer),
              ElevatedRequest::kAccepted);
    EXPECT_TRUE(SameOffer(offer, unsignedOffer));
}

struct FolderCase {
    const char* name;
    const char* folder;
    ElevatedRequest expected;
};

// A trailing backslash and a difference in letter case are accepted. A parent folder, a subfolder,
// or a path through ".." is refused even where it names the same place, so the paths are compared
// as text.
const FolderCase kFolders[] = {
    {"Own", "C:\\Program Files\\Bresmont", ElevatedRequest::kAccepted},
    {"OwnWithTrailingBackslash", "C:\\Program Files\\Bresmont\\", ElevatedRequest::kAccepted},
    {"OwnInOtherCase", "c:\\PROGRAM FILES\\bresmont", ElevatedRequest::kAccepted},
    {"Foreign", "C:\\Windows\\System32", ElevatedRequest::kForeignFolder},
    {"Parent", "C:\\Program Files", ElevatedRequest::kForeignFolder},
    {"Below", "C:\\Program Files\\Bresmont\\temp", ElevatedRequest::kForeignFolder},
    {"DotDot", "C:\\Program Files\\Bresmont\\..\\Bresmont", ElevatedRequest::kForeignFolder},
    // Big5 trail bytes may be ASCII letters: "\xA4\x41" is not "\xA4\x61".
    {"Big5TrailByteCase", "C:\\Program Files\\Bresmont\xA4\x61", ElevatedRequest::kForeignFolder},
};

class ElevatedFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ElevatedFolder, OnlyTheFolderOfItsOwnProgram)
{
    CVersionInfo offer;
    EXPECT_EQ(Read(CommandLine(GetParam().folder, SignedOffer()), &offer), GetParam().expected);
}

// The lambda uses each row's name as its test name, so a failing row can be seen in the output.
INSTANTIATE_TEST_SUITE_P(Table, ElevatedFolder, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The same double-byte bytes are accepted, but a trail byte that differs only in letter case is
// refused, so case is ignored only in single-byte characters. A request without the trail byte is
// refused. The same folder with a real "\\" added is accepted, so only that final separator is
// dropped.
TEST(ElevatedRequest, Big5FolderNamesCompareByCharacter)
{
    const char own[] = "C:\\\xA4\x41";
    CVersionInfo offer;
    auto signedAlways = [](const CVersionInfo&) { return true; };
    EXPECT_EQ(ReadElevatedRequest(("kelvarin.exe " + ElevatedCopyParameters(own, SignedOffer()).str()).c_str(), own,
                                  true, signedAlways, &offer),
              ElevatedRequest::kAccepted);
    EXPECT_EQ(ReadElevatedRequest(("kelvarin.exe " + ElevatedCopyParameters("C:\\\xA4\x61", SignedOffer()).str()).c_str(),
                                  own, true, signedAlways, &offer),
              ElevatedRequest::kForeignFolder);
    // "許" ends in the byte of "\\": it is not a trailing separator.
    const char withBackslashTrail[] = "C:\\\xB3\x5C";
    EXPECT_EQ(ReadElevatedRequest(("kelvarin.exe " + ElevatedCopyParameters("C:\\\xB3", SignedOffer()).str()).c_str(),
                                  withBackslashTrail, true, signedAlways, &offer),
              ElevatedRequest::kForeignFolder);
    EXPECT_EQ(ReadElevatedRequest(
                  ("kelvarin.exe " + ElevatedCopyParameters("C:\\\xB3\x5C\\", SignedOffer()).str()).c_str(),
                  withBackslashTrail, true, signedAlways, &offer),
              ElevatedRequest::kAccepted);
}

// Changing the version makes the check fail. The reader then returns kNotSigned and leaves the
// output offer untouched.
TEST(ElevatedRequest, ABadSignatureIsRefused)
{
    CVersionInfo relabelled = SignedOffer();
    relabelled.m_strVersion = "9.9";
    CVersionInfo offer;
    EXPECT_EQ(Read(CommandLine(kOwnFolder, relabelled), &offer), ElevatedRequest::kNotSigned);
    EXPECT_TRUE(offer.m_strVersion.IsEmpty()) << "a refused offer is not handed out";
}

// Without a built-in key even the exact offer is refused, with kNoKey.
TEST(ElevatedRequest, WithoutAKeyNothingIsAccepted)
{
    CVersionInfo offer;
    EXPECT_EQ(Read(CommandLine(kOwnFolder, SignedOffer()), &offer, false), ElevatedRequest::kNoKey);
}

// A command line with no arguments, or only blanks after the program, is kNone rather than
// kMalformed.
TEST(ElevatedRequest, AnOrdinaryStartIsNoRequest)
{
    CVersionInfo offer;
    EXPECT_EQ(Read("\"C:\\Program Files\\Bresmont\\kelvarin.exe\"", &offer), ElevatedRequest::kNone);
    EXPECT_EQ(Read("kelvarin.exe   ", &offer), ElevatedRequest::kNone);
}

struct MalformedCase {
    const char* name;
    const char* arguments;
};

// Each row breaks one rule and is otherwise well-formed. The rules are: the exact switch, exactly
// seven words, single blanks, no raw quote, escapes of two upper-case hex digits used only for
// bytes that need them and never for NUL, and an id written in decimal with no leading zero that
// fits.
const MalformedCase kMalformed[] = {
    {"OtherSwitch", "/upgrade C:\\B 12 B 2.3 320 http://x/p.zip %"},
    {"FieldMissing", "/elevated-upgrade C:\\B 12 B 2.3 320 http://x/p.zip"},
    {"FieldTooMany", "/elevated-upgrade C:\\B 12 B 2.3 320 http://x/p.zip % %"},
    {"TwoBlanks", "/elevated-upgrade C:\\B 12 B 2.3  320 http://x/p.zip %"},
    {"RawQuote", "/elevated-upgrade C:\\B 12 B\" 2.3 320 http://x/p.zip %"},
    {"ShortEscape", "/elevated-upgrade C:\\B 12 B%2 2.3 320 http://x/p.zip %"},
    {"LowerCaseEscape", "/elevated-upgrade C:\\B 12 B%a4%c9 2.3 320 http://x/p.zip %"},
    {"EscapedPlainByte", "/elevated-upgrade C:\\B 12 B%41 2.3 320 http://x/p.zip %"},
    {"EscapedNul", "/elevated-upgrade C:\\B 12 B%00 2.3 320 http://x/p.zip %"},
    {"IdNotANumber", "/elevated-upgrade C:\\B 1x B 2.3 320 http://x/p.zip %"},
    {"IdWithLeadingZero", "/elevated-upgrade C:\\B 012 B 2.3 320 http://x/p.zip %"},
    {"IdTooLarge", "/elevated-upgrade C:\\B 99999999999 B 2.3 320 http://x/p.zip %"},
};

class ElevatedMalformed : public testing::TestWithParam<MalformedCase> {};

// The reader's folder matches the folder word "C:\\B" and every offer is accepted, so only the
// broken rule can cause the refusal.
TEST_P(ElevatedMalformed, IsRefused)
{
    CVersionInfo offer;
    EXPECT_EQ(ReadElevatedRequest((std::string("kelvarin.exe ") + GetParam().arguments).c_str(), "C:\\B", true,
                                  [](const CVersionInfo&) { return true; }, &offer),
              ElevatedRequest::kMalformed);
}

INSTANTIATE_TEST_SUITE_P(Table, ElevatedMalformed, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

}  // namespace
