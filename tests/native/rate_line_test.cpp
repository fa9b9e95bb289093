/*
 * Checks the two download-progress helpers against fixed tables. ProgressPercent must give the
 * exact whole percent, truncated, for any pair of 32-bit counts. FormatRateLine must show whole
 * kilobytes and a one-decimal rate.
 */
#include "install/rate_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressPercent, IsExactForAny32BitCounts)
{
    struct Case {
        DWORD received, total;
        int percent;
    } cases[] = {
        {0, 5, 0},
        {50, 200, 25},
        {1, 3, 33},
        {2, 3, 66},
        {163840, 1024000, 16},
        {0x80000000u, 0xFFFFFFFFu, 50},
        {4000000000u, 0xFFFFFFFFu, 93},
        {0xFFFFFFFEu, 0xFFFFFFFFu, 99},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 100},
        {300, 200, 100},  // more than announced: a full bar
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPercent(c.received, c.total), c.percent) << c.received << " of " << c.total;
}

// The rate comes from rateBytes over elapsedMs, not from received: 16384 bytes in 10 ms is 16 KB
// per 10 ms, so 1600.0 KB/s. The kilobyte counts truncate, so 1023 bytes shows as 0 KB.
TEST(FormatRateLine, ShowsKilobytesAndRate)
{
    struct Case {
        DWORD received, total, rateBytes, elapsedMs;
        const char* line;
    } cases[] = {
        {16384, 1024000, 16384, 10, "16 KB / 1000 KB @ 1600.0 KB/s"},  // first chunk
        {163840, 1024000, 163840, 1250, "160 KB / 1000 KB @ 128.0 KB/s"},
        {16384, 0, 16384, 10, "16 KB / 0 KB @ 1600.0 KB/s"},            // unknown total
        {1023, 2047, 1023, 1000, "0 KB / 1 KB @ 1.0 KB/s"},             // KB truncated, rate rounded
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1000, "4194303 KB / 4194303 KB @ 4194304.0 KB/s"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1, "4194303 KB / 4194303 KB @ 4194303999.0 KB/s"},
        // A continued download: the whole package's figures, this run's rate.
        {1024 * 1024 + 16384, 3447 * 1024, 16384, 10, "1040 KB / 3447 KB @ 1600.0 KB/s"},
    };
    for (const Case& c : cases) {
        // kRateLineSize must hold the longest line, the ten-digit rate of 0xFFFFFFFF bytes in 1
        // ms.
        char line[kRateLineSize];
        FormatRateLine(line, c.received, c.total, c.rateBytes, c.elapsedMs);
        EXPECT_STREQ(line, c.line);
    }
}

}  // namespace
