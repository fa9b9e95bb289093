// The figures the progress page shows for a transfer.
#pragma once

#include "win_types.h"

#include <cstddef>

// done * 100 / total, truncated, for a bar whose range ends at 100; exact for
// any 32-bit counts. total must not be 0.
int ProgressPercent(DWORD done, DWORD total);

// Room for the longest rate line.
constexpr std::size_t kRateLineSize = 64;

// Writes "<received KB> KB / <total KB> KB @ <rate> KB/s" into line, with the
// rate rateBytes / elapsed seconds / 1024 to one decimal. rateBytes is what
// arrived in this run; received also counts what an earlier run left.
void FormatRateLine(char (&line)[kRateLineSize], DWORD received, DWORD total, DWORD rateBytes,
                    DWORD elapsedMs);
