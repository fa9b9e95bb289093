// How a fuzz target reports a property that does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>

// Prints `what` and aborts: libFuzzer keeps the input as a crash, and the
// corpus replay of the ordinary test run fails.
inline void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz property does not hold: %s\n", what);
        std::abort();
    }
}
