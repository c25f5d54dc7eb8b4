/*
 * Checks Timer against a clock that the fixture moves frame by frame. A timer stores a start tick
 * and a duration in ticks, two per authored frame, and works out its progress from the clock's
 * counters, so it needs no update of its own. By default it reads the scaled counter, which stops
 * while the clock is frozen; unscaled switches it to the one that goes on. At the fixture's
 * default frame length one frame is one tick.
 */
#include <gtest/gtest.h>

#include "clock_fixture.h"
#include "core/timer.h"

namespace {

using Timer_test = test::Clock_fixture;

TEST_F(Timer_test, FreshTimerIsElapsedButNotThisFrame) {
    frames(3);
    const Timer timers[] = {Timer(), Timer(5), Timer(5, true)};
    for (const Timer& t : timers) {
        EXPECT_TRUE(t.elapsed());
        EXPECT_FALSE(t.elapsed_this_frame());
        EXPECT_FALSE(t.started_this_frame());
        EXPECT_EQ(t.start_time, Timer::stopped_time);
    }
    EXPECT_EQ(timers[1].duration, 10);
    EXPECT_TRUE(timers[2].looping);
}

TEST_F(Timer_test, RunsItsDurationInTicksAndEndsInOneFrame) {
    frames(1);
    Timer t;
    t.start(3);  // 3 authored frames = 6 ticks
    EXPECT_TRUE(t.started_this_frame());
    EXPECT_FALSE(t.elapsed());
    // Runs two ticks past the end: time() goes on to 7 and 8, the normalized values stay at 1 and
    // 0, and elapsed_this_frame() holds at tick 6 alone.
    for (int tick = 1; tick <= 8; ++tick) {
        frames(1);
        EXPECT_FALSE(t.started_this_frame());
        EXPECT_EQ(t.time(), tick);
        EXPECT_EQ(t.last_time(), tick - 1);
        EXPECT_EQ(t.elapsed(), tick >= 6) << tick;
        EXPECT_EQ(t.elapsed_this_frame(), tick == 6) << tick;
        EXPECT_FLOAT_EQ(t.normalized_time(), tick >= 6 ? 1.0f : tick / 6.0f);
        EXPECT_FLOAT_EQ(t.normalized_time_left(), tick >= 6 ? 0.0f : 1.0f - tick / 6.0f);
    }
}

TEST_F(Timer_test, SameDurationAt30FpsTakesHalfTheFrames) {
    frames(1, 1.0 / 30.0);
    Timer t;
    t.start(3);
    // A frame of 1/30 s is two ticks, so 4 of the 6 are gone here and the third frame ends the
    // timer.
    frames(2, 1.0 / 30.0);
    EXPECT_FALSE(t.elapsed());
    frames(1, 1.0 / 30.0);
    EXPECT_TRUE(t.elapsed_this_frame());
}

TEST_F(Timer_test, ZeroFramesIsElapsedAsSoonAsStarted) {
    frames(1);
    Timer t;
    t.start(0);
    EXPECT_TRUE(t.elapsed());
    EXPECT_TRUE(t.elapsed_this_frame());
    EXPECT_FLOAT_EQ(t.normalized_time(), 1.0f);
    EXPECT_FLOAT_EQ(t.normalized_time_left(), 0.0f);
}

TEST_F(Timer_test, ProcessStartsPartWayInWholeFramesHalvesToEven) {
    // Leaves room to start in the past: the last case goes back 20 ticks, and a start before tick
    // 0 would read as stopped.
    frames(100);
    // Rounding is done in whole frames, which are then doubled. Five frames at 0.5 give 2.5,
    // rounded to 2 frames or 4 ticks; working in ticks would give 5.
    const struct {
        int frames;
        float process;
        int ticks_gone;
    } cases[] = {
        {10, 0.17f, 4},  // 1.7 frames -> 2
        {5, 0.5f, 4},    // 2.5 -> 2
        {7, 0.5f, 8},    // 3.5 -> 4
        {10, 0.0f, 0},  {10, 1.0f, 20},
    };
    for (const auto& c : cases) {
        Timer t(c.frames);
        t.start(c.process);
        EXPECT_EQ(t.time(), c.ticks_gone) << c.frames << " x " << c.process;
        EXPECT_EQ(t.elapsed(), c.ticks_gone >= 2 * c.frames);
    }
}

TEST_F(Timer_test, ProcessReachingBeforeTheClocksStartReadsAsStopped) {
    frames(2);
    Timer t(10);
    t.start(0.5f);  // 5 frames back = 10 ticks before tick 2
    // The start is 2 - 10 = -8. Counted from there 10 of 20 ticks would remain, but a negative
    // start counts as stopped, so the timer is elapsed.
    EXPECT_LT(t.start_time, 0);
    EXPECT_TRUE(t.elapsed());
    EXPECT_FALSE(t.elapsed_this_frame());
    frames(1);
    EXPECT_FALSE(t.elapsed_this_frame());
}

TEST_F(Timer_test, SettingFramesMovesTheEndOfARunningTimer) {
    frames(1);
    Timer t;
    t.start(5);
    frames(4);
    // The start tick stays put. With 4 ticks gone, a duration of 4 is over, while 8 sets the timer
    // running again at 4 / 8 = 0.5.
    t.set_frames(2);
    EXPECT_EQ(t.duration, 4);
    EXPECT_TRUE(t.elapsed());
    t.set_frames(4);
    EXPECT_FALSE(t.elapsed());
    EXPECT_FLOAT_EQ(t.normalized_time(), 0.5f);
}

TEST_F(Timer_test, StopMakesItElapsedAndClearsLooping) {
    frames(1);
    Timer t(5, true);
    t.start();
    t.stop();
    EXPECT_TRUE(t.elapsed());
    EXPECT_FALSE(t.looping);
    frames(20);
    EXPECT_FALSE(t.elapsed_this_frame());
}

TEST_F(Timer_test, RestartingARunningTimerStartsOver) {
    frames(1);
    Timer t;
    t.start(2);
    frames(3);
    t.start();
    EXPECT_EQ(t.time(), 0);
    frames(3);
    EXPECT_FALSE(t.elapsed());
    frames(1);
    EXPECT_TRUE(t.elapsed_this_frame());
}

TEST_F(Timer_test, ScaledTimerStandsStillWhileFrozen) {
    frames(1);
    Timer scaled;
    Timer unscaled;
    unscaled.unscaled = true;
    scaled.start(2);
    unscaled.start(2);
    // Two of 4 ticks are gone for both timers when the freeze begins. The scaled one then needs
    // two more unfrozen frames, while the unscaled one ends during the freeze.
    frames(2);
    clock.frozen = true;
    frames(10);
    EXPECT_EQ(scaled.time(), 2);
    EXPECT_FALSE(scaled.elapsed());
    EXPECT_FALSE(scaled.elapsed_this_frame());
    EXPECT_TRUE(unscaled.elapsed());

    // Started while frozen: not "started this frame", since the scaled clock did not move.
    Timer started_frozen;
    started_frozen.start(1);
    EXPECT_FALSE(started_frozen.started_this_frame());
    EXPECT_FALSE(started_frozen.check_frozen());
    unscaled.start(1);
    EXPECT_TRUE(unscaled.started_this_frame());

    clock.frozen = false;
    frames(1);
    EXPECT_FALSE(scaled.elapsed());
    frames(1);
    EXPECT_TRUE(scaled.elapsed_this_frame());  // the first unfrozen frame that crosses the end
}

TEST_F(Timer_test, ReadsTheChosenCounter) {
    frames(4);
    clock.frozen = true;
    frames(3);
    Timer scaled;
    Timer unscaled;
    unscaled.unscaled = true;
    EXPECT_EQ(scaled.global_time_data(), 4);
    EXPECT_EQ(scaled.global_last_time_data(), 4);
    EXPECT_EQ(unscaled.global_time_data(), 7);
    EXPECT_EQ(unscaled.global_last_time_data(), 6);
    scaled.start_time = 1;
    EXPECT_EQ(scaled.calculate_time(10), 9);
    EXPECT_EQ(Timer::convert_frames(7), 14);
}

TEST(Timer_without_clock, ReadsTickZeroInsteadOfCrashing) {
    // Guards the premise: a clock left by an earlier test would make the timer read that clock's
    // ticks.
    ASSERT_EQ(Timers::instance, nullptr);
    Timer t;
    t.start(3);
    EXPECT_EQ(t.start_time, 0);
    EXPECT_FALSE(t.elapsed());
    EXPECT_FALSE(t.started_this_frame());
}

}  // namespace
