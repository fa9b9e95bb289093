/*
 * Replaces the global operator new and delete so that each allocation and release made through
 * them adjusts an atomic count of bytes held. The count uses the usable size malloc reports for
 * the block, not the size asked for, and the highest count seen is kept as the peak. ResetHeapPeak
 * moves the baseline to the current count, and HeapPeakSinceReset returns how far the peak rose
 * above it.
 */
#include "heap_peak.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Every form of operator new and delete that the standard library uses goes
// through Take and Give, which keep the count.

namespace {

std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_base{0};
std::atomic<std::size_t> g_peak{0};

void* Take(std::size_t size) noexcept
{
    // A zero-byte request still gets its own block, because operator new must return a distinct
    // pointer even for size 0.
    void* block = std::malloc(size ? size : 1);
    if (block) {
        // Counts the usable size, which can exceed the request; Give subtracts the usable size of
        // the same block, so each pair of calls balances.
        std::size_t held = g_held += malloc_usable_size(block);
        std::size_t peak = g_peak.load();
        // Only ever raises the peak: when another thread changes it first, compare_exchange_weak
        // reloads peak and the loop retries until the peak is at least held.
        while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
        }
    }
    return block;
}

void* TakeOrThrow(std::size_t size)
{
    void* block = Take(size);
    // The throwing forms of operator new must report failure with bad_alloc rather than by
    // returning null.
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Give(void* block) noexcept
{
    if (block) {
        g_held -= malloc_usable_size(block);
        std::free(block);
    }
}

}  // namespace

void ResetHeapPeak()
{
    // The peak restarts at the current holding, so a reading of 0 afterwards means nothing was
    // held beyond what was held at the reset.
    g_base = g_held.load();
    g_peak = g_base.load();
}

std::size_t HeapPeakSinceReset()
{
    // Held can drop below the base after the reset, but the peak never does, so this subtraction
    // cannot wrap.
    return g_peak - g_base;
}

void* operator new(std::size_t size) { return TakeOrThrow(size); }
void* operator new[](std::size_t size) { return TakeOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* block) noexcept { Give(block); }
void operator delete[](void* block) noexcept { Give(block); }
void operator delete(void* block, std::size_t) noexcept { Give(block); }
void operator delete[](void* block, std::size_t) noexcept { Give(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Give(block); }
