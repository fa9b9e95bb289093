// Counts the bytes a test program holds through operator new, so that a test
// can bound the most memory an operation takes at once.
#pragma once

#include <cstddef>

// Starts counting a new peak from what is held now.
void ResetHeapPeak();

// The most bytes held at once since ResetHeapPeak, beyond what was held then.
std::size_t HeapPeakSinceReset();
