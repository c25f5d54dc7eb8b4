/*
 * Checks how ghosts steer, gain speed, idle, bob and lean, mostly by placing them by hand, running
 * one frame and reading heading or velocity. A decision restarts the direction timer, so a timer
 * at 0 after a frame shows that the ghost has just decided. Hunting overrides neighbours and
 * borders; otherwise the way out of reach of neighbours and the range from check_walls shape the
 * heading, and an idling ghost gets no thrust. Some headings are drawn at random and are therefore
 * checked against a bound. Cases often share a ghost, so each one sets position, timer and flags
 * again before its frame.
 */
#include "opponents_fixture.h"

namespace opponents_test {
namespace {

using platform::math::angle;
using platform::math::normalized;

constexpr float eps = 1e-4f;

class Ghost_movement : public Opponents_fixture {
protected:
    /// A floating ghost that takes no decision of its own until asked.
    Ghost& calm(int type, glm::vec2 at, glm::vec2 facing = {1.0f, 0.0f}) {
        // Brings the ghost to its floating state first; the overrides come afterwards so that
        // nothing set on the way there remains.
        Ghost& g = floating(type, at, facing);
        g.lazy = false;
        g.lazy_at_all = false;
        g.near_ghost = nullptr;
        // Longer than the runs that rely on it, so the timer does not run out by itself. A
        // neighbour, the border, hunting or float_start can still cause a decision.
        g.direction_timer.start(1000);
        return g;
    }
    // Reads the tilt of the renderer's parent as a signed difference from upright, so that leaning
    // left and leaning right can be told apart.
    static float lean(const Ghost& g) {
        return platform::math::delta_angle(
            0.0f, g.character->renderer->transform().parent()->local_euler_angles().z);
    }
};

TEST_F(Ghost_movement, TheRoamingFieldKeepsTheFigureOffTheBorder) {
    struct Case {
        int type;
        // For diameter 1 the sides are 5.3 − 0.25 − 0.5 = 4.55. Half the feet box is 0.125, so the
        // bottom is −6.2 + 0.25 + 0.125 = −5.825 and the top 6.2 − 0.25 − 0.125 − 0.25 = 5.575.
        float left, bottom, right, top;
    };
    // Arena 10.6 × 12.4 around the origin, sensor margin 0.25; the feet box is a quarter
    // of the diameter deep, and the top edge keeps another half radius off.
    const Case cases[] = {
        {Ghost::normal_type, -4.55f, -5.825f, 4.55f, 5.575f},
        {Ghost::big_type, -4.05f, -5.7f, 4.05f, 5.2f},
        {Ghost::easy_type, -4.6f, -5.8375f, 4.6f, 5.6125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The field already holds when the ghost is taken, while it is still rising, because the
        // spawn point has to lie inside it.
        const platform::Rect f = take(c.type).field;
        EXPECT_NEAR(f.x, c.left, eps);
        EXPECT_NEAR(f.y, c.bottom, eps);
        EXPECT_NEAR(f.x + f.width, c.right, eps);
        EXPECT_NEAR(f.y + f.height, c.top, eps);
    }
}

TEST_F(Ghost_movement, OutsideItsFieldTheRangePointsBackTowardTheCentre) {
    Ghost& g = take(Ghost::normal_type);
    const platform::Rect f = g.field;
    const float right = f.x + f.width, top = f.y + f.height;
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* what;
        glm::vec2 at;
        bool hunting;
        glm::vec2 direction;
        float half_range;
    };
    // Past one edge the ghost may head up to 81° either side of straight inward. Past two, the
    // centre is the diagonal and 40.5° leaves 4.5° to each axis, so every permitted heading leads
    // back from both edges. A half range of 180° permits every heading, which makes its direction
    // irrelevant. Standing exactly on an edge counts as inside.
    const Case cases[] = {
        {"inside", {0.0f, 0.0f}, false, {1.0f, 0.0f}, 180.0f},
        {"right of the field", {right + 0.1f, 1.0f}, false, {-1.0f, 0.0f}, 81.0f},
        {"left of the field", {f.x - 0.1f, -1.0f}, false, {1.0f, 0.0f}, 81.0f},
        {"above the field", {1.0f, top + 0.1f}, false, {0.0f, -1.0f}, 81.0f},
        {"below the field", {-1.0f, f.y - 0.1f}, false, {0.0f, 1.0f}, 81.0f},
        {"beyond right and top", {right + 0.1f, top + 0.1f}, false, {-d, -d}, 40.5f},
        {"beyond left and bottom", {f.x - 0.1f, f.y - 0.1f}, false, {d, d}, 40.5f},
        {"exactly on the right edge", {right, 0.0f}, false, {1.0f, 0.0f}, 180.0f},
        {"exactly on the bottom-left corner", {f.x, f.y}, false, {1.0f, 0.0f}, 180.0f},
        {"hunting outside", {right + 0.1f, top + 0.1f}, true, {1.0f, 0.0f}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(g, c.at);
        // Hunting lifts the limit even beyond a corner, so that a hunter can follow a player out
        // of its field.
        g.hunt = c.hunting;
        const Ghost::Angle_range range = g.check_walls();
        EXPECT_NEAR(range.direction.x, c.direction.x, eps);
        EXPECT_NEAR(range.direction.y, c.direction.y, eps);
        EXPECT_FLOAT_EQ(range.half_range, c.half_range);
    }
}

TEST_F(Ghost_movement, AWanderingGhostKeepsItsHeadingUntilTheDirectionTimerRunsOut) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    g.max_speed = 0.05f;  // stays well inside its field
    // Asks for a decision in the next frame, which the 1000-frame timer from calm() would not
    // bring. The later rounds depend on the timer alone.
    g.float_start = true;
    for (int decision = 0; decision < 5; ++decision) {
        SCOPED_TRACE(decision);
        step();
        const int length = g.direction_timer.frames();
        EXPECT_GE(length, match->tuning.min_direction_change);
        EXPECT_LT(length, match->tuning.max_direction_change);
        const glm::vec2 chosen = heading(g);
        // The step above was the decision itself, so length − 1 further frames must keep the
        // heading. With a length of 30 that is 29 frames, and the next round's first step decides
        // again.
        for (int i = 1; i < length; ++i) {
            step();
            ASSERT_NEAR(angle(heading(g), chosen), 0.0f, 1e-3f) << "frame " << i;
        }
    }
}

TEST_F(Ghost_movement, AGhostThatLeftItsFieldTurnsBackWithinTheAllowedRange) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    const platform::Rect f = g.field;
    struct Case {
        glm::vec2 at;
        glm::vec2 facing;  // outward
    };
    const Case cases[] = {
        {{f.x + f.width + 0.2f, 0.5f}, {1.0f, 0.2f}},
        {{-0.5f, f.y + f.height + 0.2f}, {0.0f, 1.0f}},
        {{f.x - 0.2f, f.y - 0.2f}, {-1.0f, 0.0f}},
    };
    // The heading is drawn at random within the range, so each place is tried eight times.
    for (const Case& c : cases)
        for (int attempt = 0; attempt < 8; ++attempt) {
            SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
            place(g, c.at, c.facing);
            // The previous attempt's decision restarted the timer with a short length; without
            // this it might run out and cause a decision that the border did not.
            g.direction_timer.start(1000);
            // Taken before the frame, from the position on which the ghost is going to decide.
            const Ghost::Angle_range range = g.check_walls();
            step();
            EXPECT_LE(angle(heading(g), range.direction), range.half_range + 1e-3f);
            EXPECT_FALSE(g.lazy);
        }
}

TEST_F(Ghost_movement, ALazyGhostCoastsAndIgnoresTheBorder) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    // Outside the right edge and heading further out: a busy ghost would be turned back from here.
    place(g, {g.field.x + g.field.width + 0.2f, 0.0f}, {1.0f, 0.0f});
    g.lazy = true;
    g.character->rigid_body->set_velocity({1.0f, 0.0f});
    step();
    EXPECT_NEAR(angle(heading(g), {1.0f, 0.0f}), 0.0f, 1e-3f);
    // No thrust: the velocity only decays, v × (1 − drag × dt).
    EXPECT_NEAR(g.character->rigid_body->velocity().x, 1.0f - 3.4f / 30.0f, 1e-4f);
    // Idle time is counted in seconds, here one frame of 1/30. Set against the total time moved,
    // it limits how much a ghost idles.
    EXPECT_NEAR(g.lazy_counter, 1.0f / 30.0f, 1e-6f);
}

TEST_F(Ghost_movement, AWishStraightOutOfTheFieldMakesTheGhostIdleUnlessItHunts) {
    for (const bool hunting : {false, true}) {
        SCOPED_TRACE(hunting ? "hunting" : "roaming");
        // Removes the ghosts of the first round, which would otherwise be further neighbours in
        // the second.
        match->ghost_list.clear();
        Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
        // The right edge lies at 4.55, so this is x = 4.8, and the neighbour placed 1 to the left
        // stands at 3.8, inside the field.
        const glm::vec2 at{g.field.x + g.field.width + 0.25f, 0.0f};
        // A neighbour just inside the field pushes the wish straight out to the right.
        Ghost& other = calm(Ghost::normal_type, {0.0f, 0.0f});
        place(other, at - glm::vec2(1.0f, 0.0f), {0.0f, -1.0f});
        // Facing up, at a right angle to the wish, so that turning outward and keeping the heading
        // give clearly different results.
        place(g, at, {0.0f, 1.0f});
        // The player exists in both rounds, so hunting is the only difference between them.
        player(at + glm::vec2(3.0f, 0.0f));
        driver->hunter = hunting ? &g : nullptr;
        step();
        if (hunting) {
            EXPECT_FALSE(g.lazy);
            EXPECT_NEAR(angle(heading(g), {1.0f, 0.0f}), 0.0f, 1e-3f);
        } else {
            // Both edges of the 81° range lie 99° from the wish: no turn, it idles instead.
            EXPECT_TRUE(g.lazy);
            EXPECT_NEAR(angle(heading(g), {0.0f, 1.0f}), 0.0f, 1e-3f);
        }
        // The driver keeps a plain pointer, so it is cleared before the ghost goes out of use.
        driver->hunter = nullptr;
    }
}

TEST_F(Ghost_movement, ASingleNeighbourInReachIsAvoidedWithAtMost45DegreesDeflection) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    Ghost& other = calm(Ghost::normal_type, {1.0f, 0.0f});
    const glm::vec2 offsets[] = {{1.0f, 0.0f},   {0.0f, 1.2f}, {-1.5f, 0.3f}, {0.7f, -0.7f},
                                 {-0.4f, -1.1f}, {1.2f, 1.0f}, {-1.0f, 0.9f}, {0.2f, 1.7f}};
    float largest = 0.0f;
    for (const glm::vec2 offset : offsets) {
        SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
        // The start heading is at a right angle to the neighbour, 90° from straight away and
        // outside the permitted 45°, so the ghost has to turn in each case.
        place(g, {0.0f, 0.0f}, normalized(glm::vec2(offset.y, -offset.x)));
        place(other, offset, {0.0f, 1.0f});
        // Forgetting the neighbour makes it a new one in every case; the check below then shows
        // that it was recorded again.
        g.near_ghost = nullptr;
        g.direction_timer.start(1000);
        step();
        EXPECT_EQ(g.near_ghost, &other);
        const float off = angle(heading(g), -offset);
        EXPECT_LE(off, 45.0f + 1e-3f);
        largest = std::max(largest, off);
    }
    // Always fleeing straight away would also pass the 45° bound, so at least one of the eight
    // cases must show a visible deflection.
    EXPECT_GT(largest, 1.0f) << "the away heading is deflected at random";
}

TEST_F(Ghost_movement, SeveralNeighboursSteerAlongTheSumOfTheAwayVectorsEveryFrame) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    Ghost& b = calm(Ghost::normal_type, {1.0f, 0.0f});
    Ghost& c = calm(Ghost::normal_type, {0.0f, 1.0f});
    place(g, {0.0f, 0.0f}, {0.0f, -1.0f});
    place(b, {1.0f, 0.0f}, {1.0f, 0.0f});
    place(c, {0.2f, 1.1f}, {0.0f, 1.0f});
    g.near_ghost = &c;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // Worked out anew before each step, since all three ghosts move. In the first frame it is
        // −(1, 0) − (0.2, 1.1) = (−1.2, −1.1). The narrow tolerance leaves no room for the random
        // deflection used with a single neighbour.
        const glm::vec2 away = -(position(b) - position(g)) - (position(c) - position(g));
        step();
        EXPECT_NEAR(angle(heading(g), away), 0.0f, 0.05f);
        EXPECT_EQ(g.direction_timer.time(), 0) << "a new decision in every frame";
        EXPECT_EQ(g.near_ghost, &c) << "only a single neighbour replaces the avoided one";
    }
}

TEST_F(Ghost_movement, AnAvoidedNeighbourLeftBehindTriggersNoNewDecision) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    Ghost& other = calm(Ghost::normal_type, {1.0f, 0.0f});
    place(g, {0.0f, 0.0f}, {0.0f, 1.0f});
    place(other, {1.0f, 0.0f}, {0.0f, 1.0f});
    // Keeps the neighbour in place, so the direction away from it changes only through the ghost's
    // own movement.
    other.max_speed = 0.0f;
    step();
    ASSERT_EQ(g.near_ghost, &other);

    // Already heading within 45° of away from it: the heading holds.
    g.character->change_direction({-1.0f, 0.3f});
    // The heading just set is about 17° from straight away, well within 45°. With the timer
    // restarted, a time above 0 after four frames proves that no decision came in between.
    g.direction_timer.start(1000);
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_NEAR(angle(heading(g), {-1.0f, 0.3f}), 0.0f, 1e-3f);
    EXPECT_GT(g.direction_timer.time(), 0);

    // Turned back toward it, the avoidance decides again.
    g.character->change_direction({0.0f, 1.0f});
    // Facing up is roughly 90° from straight away and so beyond 45°, which makes the known
    // neighbour count again.
    step();
    EXPECT_EQ(g.direction_timer.time(), 0);
    EXPECT_LE(angle(heading(g), position(g) - position(other)), 45.0f + 1e-3f);
}

TEST_F(Ghost_movement, AnIdlingGhostAvoidsOnlyNeighboursThatIdleOrStrayedOutOfTheirField) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    Ghost& other = calm(Ghost::normal_type, {0.0f, 0.0f});
    // Last in the list, so it decides before the neighbour's own update can wake it.
    std::swap(match->ghost_list[0], match->ghost_list[1]);
    const float right = g.field.x + g.field.width;
    struct Case {
        const char* what;
        bool other_lazy;
        glm::vec2 ghost_at, other_at;
        bool reacts;
    };
    // In the last row the neighbour is 0.3 outside its field and 0.8 from the ghost, which is
    // itself still inside. Its own border therefore cannot be what wakes it.
    const Case cases[] = {
        {"busy neighbour inside its field", false, {0.0f, 0.0f}, {1.0f, 0.0f}, false},
        {"idling neighbour", true, {0.0f, 0.0f}, {1.0f, 0.0f}, true},
        {"neighbour beyond the border", false, {right - 0.5f, 0.0f}, {right + 0.3f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(g, c.ghost_at, {0.0f, 1.0f});
        place(other, c.other_at, {0.0f, -1.0f});
        // Has to be set again for each case, because a decision in an earlier one clears it.
        g.lazy = true;
        other.lazy = c.other_lazy;
        g.near_ghost = nullptr;
        g.direction_timer.start(1000);
        other.direction_timer.start(1000);
        step();
        EXPECT_EQ(g.lazy, !c.reacts) << "a decision wakes it";
        if (c.reacts)
            EXPECT_LE(angle(heading(g), c.ghost_at - c.other_at), 45.0f + 1e-3f);
        else
            EXPECT_NEAR(angle(heading(g), {0.0f, 1.0f}), 0.0f, 1e-3f);
    }
}

TEST_F(Ghost_movement, LazinessComesOnlyAfterTheStartTimeAndEndsAtTheNextDecision) {
    struct Case {
        const char* what;
        bool lazy_at_all, was_lazy;
        float time, lazy_time, start_seconds;
        bool lazy_after;
    };
    // The rows 1.0 of 4.0 and 0.99 of 4.0 seconds enclose the limit: a share of 0.25 is already
    // enough, 0.2475 is not. In the first row 0/0 is not a number, and comparisons with it are
    // false, so the ghost stays busy.
    const Case cases[] = {
        {"no time moved and no start time: 0/0 is no ratio", true, false, 0.0f, 0.0f, 0.0f, false},
        {"before the start time", true, false, 2.9f, 0.0f, 3.0f, false},
        {"at the start time, never lazy yet", true, false, 3.0f, 0.0f, 3.0f, true},
        {"lazy often enough already", true, false, 4.0f, 1.0f, 3.0f, false},
        {"just below the lazy share", true, false, 4.0f, 0.99f, 3.0f, true},
        {"a kind that never idles", false, false, 5.0f, 0.0f, 3.0f, false},
        {"a lazy ghost wakes", true, true, 5.0f, 0.0f, 3.0f, false},
    };
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the centre, so that the border plays no part in the decision.
        place(g, {0.0f, 0.0f});
        match->tuning.lazyness_start_seconds = c.start_seconds;
        g.lazy_at_all = c.lazy_at_all;
        g.lazy = c.was_lazy;
        g.time_counter = c.time;
        g.lazy_counter = c.lazy_time;
        // Forces the decision in this one frame; laziness is chosen or ended only in a decision.
        g.float_start = true;
        step();
        EXPECT_EQ(g.lazy, c.lazy_after);
    }
}

TEST_F(Ghost_movement, ThrustAndDragApproachTheCruisingVelocity) {
    // Drag 3 toward a cruise of 1.8: each frame closes drag × dt of the gap, so after n
    // frames the speed is 1.8 × (1 − (1 − 3 dt)^n), whatever the frame length.
    struct Case {
        double frame_seconds;
        float after_1, after_2, after_20;
    };
    const Case cases[] = {
        {1.0 / 60.0, 0.09f, 0.1755f, 1.154725f},  // closes 5% a frame
        {1.0 / 30.0, 0.18f, 0.342f, 1.581162f},   // 10%
        {1.0 / 20.0, 0.27f, 0.4995f, 1.730233f},  // 15%
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_seconds);
        match->ghost_list.clear();
        Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
        // At 20 frames of 1/20 s the run lasts one second and covers less than 1.8, so the ghost
        // does not reach the edge at 4.55.
        g.max_speed = 1.8f;
        g.drag = 3.0f;
        // The counter may already hold time from before, so the check at the end uses the
        // difference.
        const float time = g.time_counter;
        for (int frame = 1; frame <= 20; ++frame) {
            frames(1, c.frame_seconds);
            const glm::vec2 v = g.character->rigid_body->velocity();
            ASSERT_NEAR(v.y, 0.0f, 1e-5f) << "frame " << frame;
            // Frames 3 to 19 get the value for frame 20 only as a filler; the condition below
            // keeps it from being compared. In the first row the second speed is 0.09 + 0.05 ×
            // (1.8 − 0.09) = 0.1755.
            const float expected = frame == 1 ? c.after_1 : frame == 2 ? c.after_2 : c.after_20;
            if (frame <= 2 || frame == 20) {
                EXPECT_NEAR(v.x, expected, 1e-4f) << "frame " << frame;
            }
        }
        EXPECT_NEAR(g.time_counter - time, 20.0f * static_cast<float>(c.frame_seconds), 1e-4f);
    }
}

TEST_F(Ghost_movement, FrozenTheGhostStandsStillButStillWritesItsHeight) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    step(3);
    // Must be set before the freeze starts, and 10 is long enough to cover the five frames checked
    // below.
    match->tuning.freeze_frames = 10;
    match->start_freeze();
    step();  // the freeze begins at the end of this frame
    ASSERT_TRUE(clock.frozen);
    // These values are taken once the clock is frozen. The velocity is kept rather than set to
    // zero, so the ghost can go on with it afterwards.
    const glm::vec2 v = g.character->rigid_body->velocity();
    const float time = g.time_counter;
    const float phase = g.floating_timer.normalized_time();
    const float height = g.character->body_transform->local_position().y;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Puts the figure at a wrong height before each frame. Finding the old height again proves
        // that it is written during the freeze and not merely left alone.
        g.character->body_transform->set_local_position({0.0f, 7.0f, 0.0f});
        step();
        ASSERT_TRUE(clock.frozen);
        EXPECT_EQ(g.character->rigid_body->velocity(), v);
        EXPECT_FLOAT_EQ(g.time_counter, time);
        EXPECT_FLOAT_EQ(g.floating_timer.normalized_time(), phase);
        EXPECT_NEAR(g.character->body_transform->local_position().y, height, 1e-6f);
    }
}

TEST_F(Ghost_movement, TheBobbingHeightFollowsOneCosineCycle) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    struct Case {
        // The cycle position is offset + t, and the height 0.5 + 0.08 × factor × cos(360° ×
        // position). For 0.75 and 0.5 that is 1.25 cycles, where the cosine is 0 and the height
        // 0.5; factor 0.5 at position 0 gives 0.54.
        float offset, t, factor, height;
    };
    // Middle point 0.5 above the floor; amplitude 0.08 × diameter 1 × float_factor.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.58f},
        {0.0f, 0.5f, 1.0f, 0.42f},
        {0.0f, 0.25f, 1.0f, 0.5f},
        {0.75f, 0.5f, 1.0f, 0.5f},
        {0.5f, 0.0f, 1.0f, 0.42f},
        {0.3f, 1.0f, 1.0f, 0.475279f},  // 1.3 cycles: 0.5 + 0.08 × cos 108°
        {0.0f, 0.0f, 0.5f, 0.54f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.t));
        g.float_offset = c.offset;
        g.float_factor = c.factor;
        EXPECT_NEAR(g.compute_float_height(c.t), c.height, 1e-5f);
        // The stored value is not wrapped to one cycle: 0.3 and 1.0 leave 1.3.
        EXPECT_FLOAT_EQ(g.current_float_value, c.offset + c.t);
    }
}

TEST_F(Ghost_movement, NastyGhostsLeanWithTheirSidewaysSpeed) {
    struct Case {
        int type;
        glm::vec2 direction;
        float lean;
    };
    // At full speed the lean is 10° against the sign of the x velocity. Moving straight up gives
    // none, and a normal ghost stays upright even at full speed.
    const Case cases[] = {
        {Ghost::nasty_type, {1.0f, 0.0f}, -10.0f},
        {Ghost::nasty_type, {-1.0f, 0.0f}, 10.0f},
        {Ghost::nasty_type, {0.0f, 1.0f}, 0.0f},
        {Ghost::normal_type, {1.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.direction.x));
        match->ghost_list.clear();
        Ghost& g = calm(c.type, {0.0f, 0.0f}, c.direction);
        // Starting at cruising speed, where thrust and drag cancel out, gives the full lean in a
        // single frame.
        g.character->rigid_body->set_velocity(c.direction * g.max_speed);
        step();
        EXPECT_NEAR(lean(g), c.lean, 1e-3f);
    }
}

TEST_F(Ghost_movement, AHuntingGhostTurnsStraightTowardThePlayer) {
    Ghost& g = calm(Ghost::normal_type, {0.0f, 0.0f});
    Ghost& neighbour = calm(Ghost::normal_type, {0.0f, 0.0f});
    Character& bob = player({3.0f, 2.0f});
    driver->hunter = &g;
    struct Case {
        const char* what;
        glm::vec2 ghost_at, neighbour_at, player_at;
    };
    // With the edge at 4.55 this is x = 4.85, where a ghost that does not hunt would be sent back
    // inward.
    const float outside = g.field.x + g.field.width + 0.3f;
    const Case cases[] = {
        {"alone", {0.0f, 0.0f}, {-4.0f, 4.0f}, {3.0f, 2.0f}},
        {"with a neighbour in reach", {0.0f, 0.0f}, {-0.8f, -0.5f}, {-2.0f, 1.0f}},
        {"outside its field, player further out",
         {outside, 0.0f},
         {-4.0f, 4.0f},
         {outside + 2.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Facing straight down matches none of the three player directions, so each case needs a
        // real turn.
        place(g, c.ghost_at, {0.0f, -1.0f});
        place(neighbour, c.neighbour_at, {0.0f, 1.0f});
        bob.transform().set_position({c.player_at.x, c.player_at.y, 0.0f});
        // Idling must not delay the hunt: the ghost has to wake and turn in the same frame.
        g.lazy = true;
        step();
        EXPECT_FALSE(g.lazy);
        // The neighbour in reach is not even recorded as avoided, because hunting skips avoidance
        // altogether.
        EXPECT_EQ(g.near_ghost, nullptr);
        EXPECT_NEAR(angle(heading(g), c.player_at - c.ghost_at), 0.0f, 0.5f);
    }
}

}  // namespace
}  // namespace opponents_test
