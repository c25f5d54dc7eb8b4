
#include "sandbox_fixture.h"

#include "support/allocation_counter.h"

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
    ASSERT_TRUE(test::counter_counts());
    run(300, true);
    EXPECT_EQ(label(), "clicks: 25");
}

}  // namespace
}  // namespace sandbox_test
