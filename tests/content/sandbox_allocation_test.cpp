#include <atomic>
#include <cstdlib>
#include <new>

#include "sandbox_fixture.h"

// Counts heap allocations of this test program, so the sandbox's frames can be shown to
// make none once warm.
namespace {
std::atomic<long> allocations{0};

// Kept out of line: inlined, gcc would see malloc paired with delete.
[[gnu::noinline]] void* counted_alloc(std::size_t size) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = counted_alloc(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = counted_alloc(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_alloc(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_alloc(size);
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

namespace sandbox_test {
namespace {

TEST_F(Sandbox_fixture, FramesAllocateNothingOnceWarmTapsAndBouncesIncluded) {
    // A tap every 20 frames; the ball bounces every second or two, stars burst every second.
    auto run = [&](int count, bool check) {
        for (int i = 0; i < count; ++i) {
            if (i % 20 == 0) platform::Input::queue_touch_down(1, button_center());
            if (i % 20 == 2) platform::Input::queue_touch_up(1);
            const long before = allocations.load();
            frame();
            if (check) {
                ASSERT_EQ(allocations.load(), before) << "frame " << i;
            }
        }
    };
    frame();
    run(200, false);  // every digit of the count drawn, every list at its size
    {                 // the counter sees allocations (a direct call cannot be elided)
        const long probe = allocations.load();
        ::operator delete(::operator new(16));
        ASSERT_EQ(allocations.load(), probe + 1);
    }
    run(300, true);
    EXPECT_EQ(label(), "clicks: 25");
}

}  // namespace
}  // namespace sandbox_test
