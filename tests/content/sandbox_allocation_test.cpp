
#include "sandbox_fixture.h"

// Counts heap allocations of this test program, so the sandbox's frames can be shown to
// make none once warm.
#include "support/count_allocations.h"

using test::allocations;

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
