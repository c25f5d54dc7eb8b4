#include <gtest/gtest.h>

#include "clock_fixture.h"
#include "core/freeze_data.h"
#include "platform/time.h"

namespace {

using platform::Time;

/// Drives freeze frames as the match controller does: one Freeze_data::update per frame, after
/// the clock has advanced.
class Freeze : public test::Clock_fixture {
protected:
    void frame(bool paused = false) {
        frames(1);
        data.update(paused);
    }
    bool freezing() const { return clock.frozen && Time::time_scale == 0.0f; }

    Freeze_data data;
};

TEST_F(Freeze, StartsWithNothingPending) {
    EXPECT_EQ(data.start_frames, -1);
    EXPECT_TRUE(data.timer.elapsed());
    EXPECT_FALSE(data.timer.unscaled);
}

TEST_F(Freeze, RequestTakesEffectAtTheNextUpdateAndLastsTwoTicksPerFrame) {
    frame();
    data.request(3);
    EXPECT_EQ(data.start_frames, 3);
    EXPECT_FALSE(clock.frozen);
    frame();  // scaled tick 2, then the freeze begins
    EXPECT_TRUE(freezing());
    EXPECT_TRUE(data.timer.unscaled);
    EXPECT_EQ(data.start_frames, -1);
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_TRUE(freezing()) << i;
    }
    EXPECT_EQ(clock.time_data, 2);
    frame();  // 6 unscaled ticks later the freeze ends
    EXPECT_FALSE(clock.frozen);
    EXPECT_EQ(Time::time_scale, 1.0f);
    frame();
    EXPECT_EQ(clock.time_data, 3);
}

TEST_F(Freeze, LongerRequestReplacesRunningFreezeShorterOneWaits) {
    // A 6-frame freeze (12 ticks) with 4 frames left after 4 ticks; a request is applied
    // once it is longer than what remains.
    const struct {
        int request;
        int ticks_until_applied;  // after the request was made
    } cases[] = {
        {10, 0},          // replaces at once
        {5, 0},  {4, 1},  // equal to what is left: waits a tick
        {3, 3},           // applied when 2.5 frames are left
        {1, 7},           // applied when half a frame is left
    };
    for (const auto& c : cases) {
        Freeze_data d;
        d.request(6);
        frames(1);
        d.update(false);
        for (int i = 0; i < 4; ++i) {
            frames(1);
            d.update(false);
        }
        ASSERT_FLOAT_EQ(d.timer.normalized_time_left() * d.timer.frames(), 4.0f);
        d.request(c.request);
        int ticks = 0;
        d.update(false);
        while (d.start_frames != -1 && ticks < 20) {
            frames(1);
            d.update(false);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks_until_applied) << c.request;
        EXPECT_EQ(d.timer.frames(), c.request);
        EXPECT_TRUE(clock.frozen);
        // Let it run out before the next case.
        for (int i = 0; i < 2 * c.request + 1; ++i) {
            frames(1);
            d.update(false);
        }
        EXPECT_FALSE(clock.frozen) << c.request;
    }
}

TEST_F(Freeze, PauseCancelsRequestAndRunningFreeze) {
    data.request(5);
    frame();
    ASSERT_TRUE(freezing());
    data.request(9);
    frame(true);
    EXPECT_EQ(data.start_frames, -1);
    EXPECT_TRUE(data.timer.elapsed());
    // The pause owns the frozen state now; leaving the pause does not end it here either.
    EXPECT_TRUE(clock.frozen);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_TRUE(clock.frozen);
}

TEST_F(Freeze, NonPositiveRequestDoesNothing) {
    data.request(0);
    frame();
    EXPECT_FALSE(clock.frozen);
    data.request(-3);
    frame();
    EXPECT_FALSE(clock.frozen);
}

}  // namespace
