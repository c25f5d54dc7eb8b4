#pragma once

// The heap-allocation counters of a test program. They count only in a program that
// replaces its allocation operators: one of its source files includes
// support/count_allocations.h. Any other file of that program may include this header.

#include <atomic>
#include <cstdlib>

namespace test {

/// Allocations made through operator new while counting is on (it is on from the start).
inline std::atomic<long> allocations{0};
inline std::atomic<bool> counting{true};

namespace detail {
// Kept out of line: inlined, gcc would see malloc paired with delete and warn.
[[gnu::noinline]] inline void* counted_alloc(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
}  // namespace detail

}  // namespace test
