// Bounded polling: the driver never sleeps a fixed time where it can wait
// for a condition instead.
#pragma once

#include <functional>

namespace uidriver {

// Generous enough for a slow, shared machine running Wine under Xvfb.
constexpr unsigned kDefaultTimeoutMs = 30000;

// Polls the condition every few milliseconds until it holds (true) or the
// time is up (false).
bool WaitUntil(const std::function<bool()>& condition, unsigned timeoutMs = kDefaultTimeoutMs);

}  // namespace uidriver
