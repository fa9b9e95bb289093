/*
 * Tests resuming a partial download. A resume record, holding a URL and a validator, is written
 * and read back as text. ResumeOffset decides where to continue, ValidatorFor picks the validator
 * to store, and ResumeHeaders builds the request. JudgeResumeAnswer decides whether the server's
 * answer may be appended to the partial file, and ContentRangeTotal reads the total size from the
 * answer.
 */
#include "install/download_resume.h"

#include <gtest/gtest.h>

namespace {

// After the round trip, each text below must be refused: empty, a line missing, a different number
// in the first line, an empty URL, an extra line, or no newline at the end.
TEST(ResumeRecord, ReadsBackWhatItWroteAndNothingElse)
{
    ResumeRecord written{"http://h/p/a.zip", "\"5d8c72a5\""};
    ResumeRecord read;
    ASSERT_TRUE(ParseResumeRecord(FormatResumeRecord(written), read));
    EXPECT_EQ(read.url, written.url);
    EXPECT_EQ(read.validator, written.validator);

    for (const char* text : {"", "kelvarin resume 1\n", "kelvarin resume 1\nhttp://h/a.zip\n",
                             "kelvarin resume 2\nhttp://h/a.zip\n\"x\"\n", "kelvarin resume 1\n\n\"x\"\n",
                             "kelvarin resume 1\nhttp://h/a.zip\n\"x\"\nmore\n",
                             "kelvarin resume 1\nhttp://h/a.zip\n\"x\""})
        EXPECT_FALSE(ParseResumeRecord(text, read)) << text;
}

// The offset is the partial size only when a record was found, its URL matches, its validator is
// non-empty and not a weak "W/" ETag, and the partial file is not empty. Otherwise it is 0, so the
// download starts over; for example, 1048576 bytes on hand continues at 1048576.
TEST(ResumeOffset, ContinuesOnlyTheSameUrlWithAStrongValidator)
{
    const std::string url = "http://h/p/a.zip";
    struct Case {
        const char* what;
        ResumeRecord record;
        bool found;
        std::string url;
        std::uint64_t partial;
        std::uint64_t offset;
    } cases[] = {
        {"same URL, ETag", {url, "\"abc\""}, true, url, 1048576, 1048576},
        {"same URL, Last-Modified", {url, "Wed, 16 Dec 2026 07:00:00 GMT"}, true, url, 10, 10},
        {"no record", {url, "\"abc\""}, false, url, 1048576, 0},
        {"another URL", {"http://h/p/b.zip", "\"abc\""}, true, url, 1048576, 0},
        {"no validator", {url, ""}, true, url, 1048576, 0},
        {"weak ETag", {url, "W/\"abc\""}, true, url, 1048576, 0},
        {"empty partial file", {url, "\"abc\""}, true, url, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResumeOffset(c.record, c.found, c.url, c.partial), c.offset) << c.what;
}

TEST(ValidatorFor, PrefersAStrongETagAndNeverAWeakOne)
{
    const std::string date = "Wed, 16 Dec 2026 07:00:00 GMT";
    EXPECT_EQ(ValidatorFor("\"abc\"", date), "\"abc\"");
    EXPECT_EQ(ValidatorFor("", date), date);
    // A weak ETag gives no validator at all, even with a date to hand, so the date is not used in
    // its place.
    EXPECT_EQ(ValidatorFor("W/\"abc\"", date), "");
    EXPECT_EQ(ValidatorFor("", ""), "");
}

TEST(ResumeHeaders, AskForTheRestOfTheSameFile)
{
    // The range is open-ended from the offset, and each header line ends in "\r\n".
    EXPECT_EQ(ResumeHeaders(1048576, "\"abc\""), "Range: bytes=1048576-\r\nIf-Range: \"abc\"\r\n");
}

// The offset asked for is 1024. Only a 206 whose range starts at 1024 and ends before the total
// may be appended, and "*" leaves the total at 0. A 200 sends the whole file, so the download
// starts over. Any other range, a missing header, or a 416 means fetch again, and
// ContentRangeTotal gives a total only for a well-formed range.
TEST(JudgeResumeAnswer, AppendsOnlyTheRestFromTheOffsetAskedFor)
{
    struct Case {
        int status;
        const char* contentRange;
        ResumeAnswer answer;
        std::uint64_t total;
    } cases[] = {
        {206, "bytes 1024-3529727/3529728", ResumeAnswer::kAppend, 3529728},
        {206, "bytes 1024-2047/*", ResumeAnswer::kAppend, 0},
        {206, "bytes 0-3529727/3529728", ResumeAnswer::kRefetch, 3529728},    // starts elsewhere
        {206, "bytes 2048-3529727/3529728", ResumeAnswer::kRefetch, 3529728},
        {206, "", ResumeAnswer::kRefetch, 0},
        {206, "bytes 1024-1000/3529728", ResumeAnswer::kRefetch, 0},          // ends before it starts
        {206, "bytes 1024-3529727/3529727", ResumeAnswer::kRefetch, 0},       // ends past the total
        {206, "items 1024-3529727/3529728", ResumeAnswer::kRefetch, 0},
        {200, "", ResumeAnswer::kStartOver, 0},                              // the file changed
        {416, "bytes */1024", ResumeAnswer::kRefetch, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeResumeAnswer(1024, c.status, c.contentRange), c.answer) << c.status << " " << c.contentRange;
        EXPECT_EQ(ContentRangeTotal(c.contentRange), c.total) << c.contentRange;
    }
}

}  // namespace
