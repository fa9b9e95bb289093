/*
 * Turns transfer counts into a bar percentage and a "KB / KB @ KB/s" line.
 */
#include "rate_line.h"

#include <cstdint>
#include <cstdio>

int ProgressPercent(DWORD done, DWORD total)
{
    // Widened to 64 bits because done * 100 overflows a DWORD once done passes about 42.9 million.
    std::uint64_t percent = std::uint64_t{done} * 100 / total;
    // More than the announced total still shows as a full bar.
    return percent > 100 ? 100 : static_cast<int>(percent);
}

void FormatRateLine(char (&line)[kRateLineSize], DWORD received, DWORD total, DWORD rateBytes,
                    DWORD elapsedMs)
{
    // For example, 204800 bytes over 2000 ms gives 100.0 KB/s.
    double rate = rateBytes / (elapsedMs * 0.001) / 1024;
    std::snprintf(line, kRateLineSize, "%d KB / %d KB @ %1.1f KB/s",
                  static_cast<int>(received / 1024), static_cast<int>(total / 1024), rate);
}
