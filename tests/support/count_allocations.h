#pragma once

// Replaces the global allocation operators of the test program whose one source file includes
// this header, so its tests can count heap allocations (support/allocation_counter.h): a
// per-frame path must make none once warm. Include it in exactly one source file of a test
// program (a second would define the operators twice).

#include <new>

#include "support/allocation_counter.h"

// Every plain form is replaced, so whatever allocates through one frees through another of ours.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = test::detail::counted_alloc(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = test::detail::counted_alloc(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return test::detail::counted_alloc(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return test::detail::counted_alloc(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
