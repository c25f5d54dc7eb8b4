// The menu's pure parts: display pacing by refresh rate, the check of the measured opening
// rate, and the highlight's critically damped smoothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/menu.h"

namespace {

TEST(Menu_pacing, VsyncCountAndTargetFollowTheRefreshRate) {
    struct Case {
        int hz;
        int vsync;
    };
    const Case cases[] = {{120, 2}, {60, 1}, {240, 4}, {300, 4}, {90, 0},
                          {30, 1},  {0, 0},  {144, 0}, {180, 3}, {-60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const Menu::Frame_pacing desktop = Menu::frame_pacing(c.hz, false);
        EXPECT_EQ(desktop.vsync_count, c.vsync);
        EXPECT_EQ(desktop.target_frame_rate, 60);
        // The web player leaves the pace to the browser whenever it syncs at all.
        const Menu::Frame_pacing web = Menu::frame_pacing(c.hz, true);
        EXPECT_EQ(web.vsync_count, c.vsync);
        EXPECT_EQ(web.target_frame_rate, c.vsync > 0 ? -1 : 60);
    }
}

TEST(Menu_pacing, AMeasuredOpeningKeepsThePlatformPaceOnlyNearSixty) {
    struct Case {
        int target;
        int frames;
        double seconds;
        int expect;
    };
    const Case cases[] = {
        {-1, 59, 1.0, -1}, {-1, 50, 1.0, 60}, {-1, 70, 1.0, 60}, {-1, 52, 1.0, 60},
        {-1, 68, 1.0, 60}, {-1, 53, 1.0, -1}, {-1, 67, 1.0, -1}, {-1, 120, 2.0, -1},
        {60, 10, 1.0, 60}, {0, 200, 1.0, 0},  // a set target is never touched
        {-1, 10, 0.0, -1},                    // nothing measured: left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.frames << "/" << c.seconds);
        EXPECT_EQ(Menu::checked_frame_rate(c.target, c.frames, c.seconds), c.expect);
    }
}

TEST(Menu_smoothing, ConvergesOnItsTargetWithoutOvershoot) {
    struct Case {
        float from;
        float to;
        float dt;
    };
    const Case cases[] = {{0.0f, 100.0f, 1.0f / 60},
                          {500.0f, -20.0f, 1.0f / 30},
                          {3.0f, 2.5f, 1.0f / 144},
                          {-40.0f, -40.5f, 1.0f / 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " dt " << c.dt);
        float value = c.from;
        float velocity = 0.0f;
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        float previous = value;
        for (int step = 0; step < 200; ++step) {
            value = Menu::smooth_damp(value, c.to, velocity, Menu::highlight_smooth_frames * c.dt,
                                      c.dt);
            ASSERT_LE((value - c.to) * direction, 0.0f) << "passed the target at step " << step;
            ASSERT_GE((value - previous) * direction, 0.0f) << "turned back at step " << step;
            previous = value;
        }
        EXPECT_NEAR(value, c.to, 1e-3f * std::abs(c.to - c.from));
    }
}

TEST(Menu_smoothing, OneStepMatchesTheCriticallyDampedFormula) {
    // With T = 3.6 dt: x = 2 / 3.6, so one step from rest covers a fixed share of the way.
    const float x = 2.0f / 3.6f;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float dt = 1.0f / 60.0f;
    float velocity = 0.0f;
    const float value = Menu::smooth_damp(0.0f, 100.0f, velocity, 3.6f * dt, dt);
    // d = -100, m = omega d dt = -100 x; new = 100 + (-100 - 100 x) k.
    EXPECT_NEAR(value, 100.0f + (-100.0f - 100.0f * x) * k, 1e-3f);
    EXPECT_NEAR(velocity, (0.0f + (2.0f / (3.6f * dt)) * 100.0f * x) * k, 1e-2f);
}

TEST(Menu_smoothing, AZeroFrameTimeStandsStill) {
    float velocity = 5.0f;
    EXPECT_FLOAT_EQ(Menu::smooth_damp(10.0f, 20.0f, velocity, 0.0f, 0.0f), 10.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace
