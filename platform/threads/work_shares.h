// Work split into shares run at once: share 0 on the calling thread, each
// other share on a thread of its own, or on the calling thread afterwards
// when no thread can be started.
#pragma once

#include <cstddef>
#include <functional>

// Returns once every share has ended; an exception that ended a share is
// thrown again here (the first by share number).
void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work);
