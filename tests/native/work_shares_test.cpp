/*
 * Checks RunShares, which calls a function once for each share index. Share 0 runs on the calling
 * thread. An exception thrown by a share is rethrown only after every share has finished. The
 * counters are atomic because the shares may run at the same time.
 */
#include "work_shares.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(WorkShares, EveryShareRunsOnceAndShareZeroOnTheCaller)
{
    std::vector<std::atomic<int>> runs(5);
    std::thread::id shareZero;
    RunShares(runs.size(), [&](std::size_t share) {
        ++runs[share];
        if (share == 0)
            shareZero = std::this_thread::get_id();
    });
    for (const std::atomic<int>& count : runs)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(shareZero, std::this_thread::get_id());
}

TEST(WorkShares, AnExceptionComesBackAfterEveryShareHasEnded)
{
    std::atomic<int> ended(0);
    // Share 2 throws, but all three shares must still have ended before RunShares rethrows.
    EXPECT_THROW(RunShares(3,
                           [&](std::size_t share) {
                               ++ended;
                               if (share == 2)
                                   throw std::runtime_error("share 2");
                           }),
                 std::runtime_error);
    EXPECT_EQ(ended, 3);
}

}  // namespace
