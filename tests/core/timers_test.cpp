/*
 * Checks the Timers clock and, through it, the rule of Singleton. Each frame's length becomes 1 to
 * 3 ticks, which are added to an unscaled counter and, unless the clock is frozen, to a scaled
 * one; the last_ counters hold the values before that step. The singleton tests create a clock
 * while an earlier one is live, being destroyed or gone with its scene, and check which one
 * Timers::instance names and which one goes on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/singleton.h"
#include "core/timer.h"
#include "core/timers.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/harness.h"
#include "clock_fixture.h"

namespace {

using Clock = test::Clock_fixture;

TEST(Timers_ticks, FrameLengthsBecomeOneToThreeTicks) {
    const float inf = std::numeric_limits<float>::infinity();
    // A length is counted in sixtieths of a second, rounded half to even and held between 1 and 3:
    // 1/120 s is 0.5 ticks, rounds to 0 and is lifted to 1. The limits have to be applied before a
    // conversion to int, which is undefined in C++ for NaN, infinity and values out of range.
    const struct {
        float seconds;
        int ticks;
    } cases[] = {
        {1.0f / 60.0f, 1},
        {1.0f / 30.0f, 2},
        {0.025f, 2},               // 1.5 ticks: the half goes to the even 2
        {2.5f * 0.016666668f, 2},  // 2.5 ticks: to the even 2, not up to 3
        {1.0f / 120.0f, 1},
        {0.0f, 1},
        {0.04f, 2},
        {0.05f, 3},
        {1.0f, 3},  // a stall still counts three ticks only
        {-0.5f, 1},
        {inf, 3},
        {-inf, 1},
        {std::numeric_limits<float>::quiet_NaN(), 1},
        {std::numeric_limits<float>::max(), 3},
        {std::numeric_limits<float>::denorm_min(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Timers::ticks_for(c.seconds), c.ticks) << c.seconds;
}

TEST_F(Clock, AdvancesOncePerFrameByTheFrameLength) {
    const struct {
        double seconds;
        int delta;
    } cases[] = {{1.0 / 60.0, 1}, {1.0 / 30.0, 2}, {0.025, 2}, {2.0, 3}};
    for (const auto& c : cases) {
        const int before = clock.time_data;
        const int before_unscaled = clock.unscaled_time_data;
        frames(5, c.seconds);
        EXPECT_EQ(clock.delta, c.delta) << c.seconds;
        EXPECT_EQ(clock.time_data, before + 5 * c.delta) << c.seconds;
        EXPECT_EQ(clock.unscaled_time_data, before_unscaled + 5 * c.delta) << c.seconds;
        EXPECT_EQ(clock.last_time_data, clock.time_data - c.delta);
        EXPECT_EQ(clock.last_unscaled_time_data, clock.unscaled_time_data - c.delta);
    }
}

TEST_F(Clock, FrozenHoldsOnlyTheScaledCounter) {
    frames(2);
    clock.frozen = true;
    frames(3, 1.0 / 30.0);
    EXPECT_EQ(clock.time_data, 2);
    // While frozen the last scaled value catches up with the current one, so a timer doesn't see
    // the same step again in each frozen frame.
    EXPECT_EQ(clock.last_time_data, 2);
    EXPECT_EQ(clock.unscaled_time_data, 8);
    clock.frozen = false;
    frames(1);
    EXPECT_EQ(clock.time_data, 3);
}

TEST_F(Clock, RunsBeforeEveryOtherUpdate) {
    struct Reader final : platform::Behaviour {
        int seen = -1;
        // A low order makes this reader run early. It has to see 3 after three frames; running
        // before the clock it would see 2.
        Reader() { execution_order = -1000000; }
        void update() override { seen = Timers::instance->unscaled_time_data; }
    };
    auto& reader = h.scene->create("reader").add<Reader>();
    frames(3);
    EXPECT_EQ(reader.seen, 3);
}

TEST_F(Clock, CreatingAClockUnfreezesAndRestoresTheTimeScale) {
    clock.frozen = true;
    platform::Time::time_scale = 0.0f;
    // The newcomer gives way to the existing clock, yet its creation still resets the shared
    // freeze state.
    h.scene->create("second").add<Timers>();
    EXPECT_EQ(Timers::instance, &clock);
    EXPECT_FALSE(clock.frozen);
    EXPECT_EQ(platform::Time::time_scale, 1.0f);
}

// The singleton rule, shown on the clock.

TEST_F(Clock, SecondInstanceDestroysItsOwnObjectAtTheEndOfTheFrame) {
    // The capture has to surround add, as the warning is written at that moment; builds with
    // NDEBUG stay silent.
    testing::internal::CaptureStderr();
    platform::Game_object& second = h.scene->create("clock two");
    second.add<Timers>();
    const std::string log = testing::internal::GetCapturedStderr();
#ifndef NDEBUG
    EXPECT_NE(log.find("There should be only one instance of the Timers script - destroying "
                       "the instance of clock two"),
              std::string::npos)
        << log;
#else
    EXPECT_EQ(log, "");
#endif
    EXPECT_EQ(Timers::instance, &clock);
    EXPECT_TRUE(second.destroy_pending());
    EXPECT_EQ(h.scene->find("clock two"), &second);  // still there during the frame
    frames(1);
    EXPECT_EQ(h.scene->find("clock two"), nullptr);
    EXPECT_EQ(clock.unscaled_time_data, 1);  // advanced once, not by both instances
    frames(1);
    EXPECT_EQ(clock.unscaled_time_data, 2);
}

TEST(Singleton, WarningNamesTheExistingClassAndTheNewcomersObject) {
    test::Harness h;
    auto& first = h.scene->create("first").add<Timers>();
    platform::Game_object& newcomer = h.scene->create("  the newcomer");
    // The object's name is used as it is: its two leading spaces follow the one in the text.
    EXPECT_EQ(Singleton::warning(first, newcomer),
              "There should be only one instance of the Timers script - destroying the "
              "instance of   the newcomer");
}

TEST(Singleton, InstanceWhoseSceneWentAwayCountsAsUnset) {
    test::Harness h;
    auto& old_clock = h.scene->create("clock").add<Timers>();
    ASSERT_EQ(Timers::instance, &old_clock);
    Timers* new_clock = nullptr;
    h.engine.scenes().register_scene(
        "next", [&](platform::Scene& scene) { new_clock = &scene.create("clock").add<Timers>(); });
    h.engine.scenes().load_scene("next");
    // The load happens in this frame, and the new clock doesn't yet advance in it: the two frames
    // further down bring it to 2.
    h.frames(1);
    ASSERT_NE(new_clock, nullptr);
    EXPECT_EQ(Timers::instance, new_clock);
    EXPECT_FALSE(new_clock->game_object().destroy_pending());
    h.frames(2);
    EXPECT_EQ(new_clock->unscaled_time_data, 2);
}

TEST(Singleton, InstanceBeingDestroyedCountsAsUnset) {
    // Otherwise the newcomer would die with it and leave no instance at all.
    test::Harness h;
    auto& old_clock = h.scene->create("old").add<Timers>();
    // Marks the object and leaves it in place until the end of the frame, so the new clock is made
    // while the old one still exists.
    old_clock.game_object().destroy();
    auto& new_clock = h.scene->create("new").add<Timers>();
    EXPECT_EQ(Timers::instance, &new_clock);
    h.frames(1);
    EXPECT_EQ(Timers::instance, &new_clock);
    EXPECT_EQ(h.scene->find("new"), &new_clock.game_object());
}

TEST(Singleton, NoInstanceMakesTheNewcomerWin) {
    test::Harness h;
    EXPECT_EQ(Timers::instance, nullptr);
    auto& made = h.scene->create("clock").add<Timers>();
    EXPECT_EQ(Timers::instance, &made);
}

}  // namespace
