/*
 * Steps the static clock by one frame per table row, with ordinary, zero, negative, non-finite and
 * overlong lengths, and checks both deltas and that the totals stay finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time.h"

using platform::Time;

namespace {

TEST(Time, OddFrameLengthsNeverBreakTheClock) {
    struct Case {
        double seconds;
        float scale;
        float unscaled, scaled;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cap comes after scaling: 0.25 s at scale 2 would be 0.5 and ends as 1/3, while the
    // unscaled delta keeps 0.25.
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, 1.0f / 60.0f, 1.0f / 60.0f},
        {0.0, 1.0f, 0.0f, 0.0f},
        {-0.5, 1.0f, 0.0f, 0.0f},
        {nan, 1.0f, 0.0f, 0.0f},
        {inf, 1.0f, 0.0f, 0.0f},
        {5.0, 1.0f, 5.0f, 1.0f / 3.0f},  // a stall: scaled time is capped
        {0.1, 0.0f, 0.1f, 0.0f},         // frozen
        {0.1, 2.0f, 0.1f, 0.2f},
        {0.25, 2.0f, 0.25f, 1.0f / 3.0f},
        {0.1, std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.0f},
    };
    for (const Case& c : cases) {
        Time::reset();
        Time::time_scale = c.scale;
        Time::advance(c.seconds);
        EXPECT_FLOAT_EQ(Time::unscaled_delta_time, c.unscaled) << c.seconds;
        EXPECT_FLOAT_EQ(Time::delta_time, c.scaled) << c.seconds << " x" << c.scale;
        EXPECT_EQ(Time::frame_count, 1);
        EXPECT_TRUE(std::isfinite(Time::time) && std::isfinite(Time::unscaled_time));
    }
    // The last row leaves a NaN scale in static state, which later tests in this process would
    // inherit.
    Time::reset();
}

}  // namespace
