#pragma once

// The heap-allocation counter of the test programs. Every test program links the counter
// target (support/count_allocations.cpp), which replaces the allocation operators; a test
// still proves with counter_counts() that its own program's operator new is counted before
// it trusts a zero.

#include <atomic>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace test {

/// Allocations made through operator new while counting is on (it is on from the start).
inline std::atomic<long> allocations{0};
inline std::atomic<bool> counting{true};
/// When set, only allocations made on this thread are counted (the game's main thread,
/// with worker threads of its own running beside it); unset (the default), every thread's.
inline std::atomic<std::thread::id> counted_thread{};

namespace detail {
// Kept out of line: inlined, gcc would see malloc paired with delete and warn.
[[gnu::noinline]] inline void* counted_alloc(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        const std::thread::id only = counted_thread.load(std::memory_order_relaxed);
        if (only == std::thread::id{} || only == std::this_thread::get_id())
            allocations.fetch_add(1);
    }
    return std::malloc(size ? size : 1);
}
}  // namespace detail

/// Success when one direct operator new moves the counter by exactly one (a direct call
/// cannot be elided): without the replaced operators every count would read zero.
inline ::testing::AssertionResult counter_counts() {
    const long before = allocations.load();
    ::operator delete(::operator new(16));
    const long counted = allocations.load() - before;
    if (counted == 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "one operator new moved the allocation counter by " << counted
           << ": this program does not count its allocations";
}

}  // namespace test
