/*
 * Takes a ball through waking, serving, being hit, bouncing on floor and walls, and leaving play.
 * Tests that need a live ball call serve() first, because the container starts inactive and the
 * match's ball timer switches it on. From there they either call one ball method and read its
 * result at once, or run whole frames, in which the fixture's driver steps the ball, the physics
 * and the freeze frames. Frame counts and velocities rest on the default settings, such as a speed
 * of 12 units per second, except where a test swaps or edits them.
 */
#include "progression/match_choice.h"
#include "ball/ball_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace ball_test {
namespace {

TEST_F(Ball_world, APartTheBuilderLeftOutStopsTheBallWhenItWakesNamingIt) {
    // Each entry removes one part. The arrow is detached rather than nulled, because its parent is
    // the object that shows or hides the whole preview.
    const struct {
        const char* missing;
        void (*drop)(Ball&);
    } cases[] = {
        {"Ball::match", [](Ball& b) { b.match = nullptr; }},
        {"Ball::body", [](Ball& b) { b.body = nullptr; }},
        {"Ball::ghost_collider", [](Ball& b) { b.ghost_collider = nullptr; }},
        {"Ball::real", [](Ball& b) { b.real = nullptr; }},
        {"Ball::start_shadow", [](Ball& b) { b.start_shadow = nullptr; }},
        {"Ball::arrow's parent", [](Ball& b) { b.arrow->transform().set_parent(nullptr); }},
        {"Ball::ball_container", [](Ball& b) { b.ball_container = nullptr; }},
        {"Ball::normal_settings", [](Ball& b) { b.normal_settings = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The statement runs in a child process, so a part dropped there is still in place for the
        // next case and the ball in this process never wakes. The container is reached through the
        // ball's parent, as one case has cleared ball_container.
        EXPECT_DEATH(
            {
                c.drop(*ball);
                ball->transform().parent()->game_object().set_active(true);
            },
            std::string("scene reference missing: ") + c.missing);
    }
}

// The length of the argument is thrown away: (3, 4) has length 5, so its direction is (0.6, 0.8)
// and at speed 12 the body gets (7.2, 9.6). A vector too short to normalise stops the ball instead
// of dividing by almost nothing.
TEST_F(Ball_world, SetVelocityKeepsTheSpeedAndTakesTheDirection) {
    serve();
    struct Case {
        glm::vec2 v;
        glm::vec2 velocity;
        glm::vec2 direction;
    };
    const Case cases[] = {
        {{3.0f, 4.0f}, {7.2f, 9.6f}, {0.6f, 0.8f}},
        {{0.0f, -0.5f}, {0.0f, -12.0f}, {0.0f, -1.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{1e-7f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},  // too short to have a direction
    };
    for (const Case& c : cases) {
        ball->set_velocity(c.v);
        EXPECT_NEAR(ball->body->velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(ball->body->velocity().y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(ball->current_direction.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(ball->current_direction.y, c.direction.y, 1e-6f);
    }
}

TEST_F(Ball_world, HeightFollowsTheArcOfTheBouncePeriod) {
    serve();
    Ball_settings floating = settings;
    floating.floating = true;
    struct Case {
        const Ball_settings* kind;
        float progress;
        float height;
    };
    // The normal arc is the parabola 0.13 + 0.87 · 4p(1 − p), so p = 0.75 gives 0.13 + 0.87 ·
    // 0.75. The floating arc shares its floor and peak but has another shape: a quarter of the way
    // through it has risen by half, where the parabola would have risen by three quarters.
    const Case cases[] = {
        {&settings, 0.0f, 0.13f},
        {&settings, 0.17f, 0.13f + 0.87f * 4.0f * 0.17f * 0.83f},  // about 0.621
        {&settings, 0.5f, 1.0f},
        {&settings, 0.75f, 0.13f + 0.87f * 0.75f},
        {&floating, 0.0f, 0.13f},
        {&floating, 0.25f, 0.13f + 0.87f * 0.5f},
        {&floating, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        ball->settings = c.kind;
        ball->bounce_timer.set_frames(100);
        ball->bounce_timer.start(c.progress);
        // Read before the call, since calculate_height overwrites the position and keeps the old
        // one in last_height.
        const glm::vec3 before = ball->real->local_position();
        ball->calculate_height();
        EXPECT_NEAR(ball->real->local_position().y, c.height, 1e-4f) << c.progress;
        EXPECT_EQ(ball->real->local_position().x, 0.0f);
        EXPECT_EQ(ball->last_height, glm::vec2(before));
    }
}

// Starts the timer itself rather than through serve(), to pin the exact frame: still hidden after
// 9 frames, awake on the 10th. The start sprite and pointer stand in for the ball's own sprite and
// shadow until a hit.
TEST_F(Ball_world, ServeWaitsAtTheCentreOutOfPlay) {
    match->ball_timer.start(10);
    frames(9);
    EXPECT_FALSE(ball->ball_container->game_object().active_self());
    frames(1);
    ASSERT_TRUE(ball->ball_container->game_object().active_self());
    frames(20);
    EXPECT_EQ(ball_position(), glm::vec2(0.0f));
    EXPECT_EQ(ball->body->velocity(), glm::vec2(0.0f));
    EXPECT_FALSE(in_play());
    EXPECT_TRUE(ball->ball_start->game_object().active_self());
    EXPECT_TRUE(ball->pointer->game_object().active_self());
    EXPECT_FALSE(ball->renderer->game_object().active_self());
    EXPECT_FALSE(ball->shadow->game_object().active_self());
    // Bobbing around 0.7 by the floating height.
    const float y = ball->real->local_position().y;
    EXPECT_GE(y, 0.7f - match->tuning.ball_floating_height - 1e-5f);
    EXPECT_LE(y, 0.7f + match->tuning.ball_floating_height + 1e-5f);
    EXPECT_EQ(ball->ball_start->position(), ball->real->position());
}

TEST_F(Ball_world, FloorBouncesComeOncePerBouncePeriodAfterTheHit) {
    fill_sound_pool(2);
    int plays = 0;
    // Counts sounds as the pool resets a copy for use. The hook refers to a local, and the
    // fixture's destructor replaces the pool, so it does not carry over to the next test.
    Ball_sound::pool.reset = [&](Ball_sound&) { ++plays; };
    settings.speed = 1.0f;  // slow enough to meet no wall
    serve_and_hit({0.0f, 1.0f});
    // The hit starts the period 17 % in: 3 of 20 frames are gone.
    std::vector<int> bounce_frames;
    for (int frame = 1; frame <= 60; ++frame) {
        const int before = plays;
        frames(1);
        if (plays > before) bounce_frames.push_back(frame);
    }
    // One frame runs before the hit's 3 freeze frames stop the clock; then the remaining
    // 16 frames of the period.
    const int first = 1 + match->tuning.freeze_frames + 16;
    // With 3 freeze frames this is 20, 40 and 60, so the 60-frame loop ends exactly on the third
    // bounce.
    EXPECT_EQ(bounce_frames, (std::vector<int>{first, first + 20, first + 40}));
}

TEST_F(Ball_world, FloatingBallBouncesSilently) {
    fill_sound_pool(2);
    int plays = 0;
    Ball_sound::pool.reset = [&](Ball_sound&) { ++plays; };
    Ball_settings floating = settings;
    floating.floating = true;
    floating.speed = 1.0f;
    serve();
    // Swapped after the serve but before the hit, so the whole flight runs on the floating
    // settings.
    ball->set_ball_settings(&floating);
    ball->do_ball_hit({1.0f, 0.0f});
    float lowest = 10.0f, highest = 0.0f;
    // Less the 3 freeze frames, 45 frames cover two full periods of 20, enough to pass both the
    // floor and the peak.
    for (int frame = 0; frame < 45; ++frame) {
        frames(1);
        lowest = std::min(lowest, ball->real->local_position().y);
        highest = std::max(highest, ball->real->local_position().y);
    }
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(in_play());
    // It still rides its arc, period after period.
    EXPECT_NEAR(lowest, floating.floor_offset, 0.05f);
    EXPECT_NEAR(highest, floating.floor_offset + floating.peak_offset, 0.05f);
}

TEST_F(Ball_world, BallBetweenWallsKeepsItsSpeedAndStaysInside) {
    serve_and_hit(platform::math::normalized(glm::vec2(1.0f, 0.37f)));
    // Without this the wall hits would add up and the rally would end: 300 frames at 12 units per
    // second is close to 120 units of path, about ten crossings from side to side.
    driver->keep_strikes = true;
    const float speed = settings.speed;
    for (int frame = 0; frame < 300; ++frame) {
        frames(1);
        glm::vec2 p = ball_position();
        ASSERT_LT(std::abs(p.x), half_width) << frame;
        ASSERT_LT(std::abs(p.y), half_height) << frame;
        ASSERT_NEAR(glm::length(ball->body->velocity()), speed, 1e-3f) << frame;
        ASSERT_NEAR(glm::length(ball->current_direction), 1.0f, 1e-4f) << frame;
    }
    EXPECT_TRUE(in_play());
}

TEST_F(Ball_world, WallHitsAreCountedWhileTheBallFlies) {
    serve_and_hit({1.0f, 0.0f});
    // Straight across: 10.6 units at 12 per second, 26.5 frames a crossing; the first wall
    // is 5.3 away.
    frames(20);
    // The ball covers 0.4 units a frame. Less the hit's 3 freeze frames, 20 frames make 6.8 units,
    // past the first wall at 5.3; 47 frames make 17.6, past the second at 15.9 but short of a
    // third at 26.5.
    EXPECT_EQ(match->wall_hits, 1);
    EXPECT_NEAR(ball->current_direction.x, -1.0f, 1e-4f);
    frames(27);
    EXPECT_EQ(match->wall_hits, 2);
    EXPECT_NEAR(ball->current_direction.x, 1.0f, 1e-4f);
}

TEST_F(Ball_world, EnablingTakesTheBallOutOfPlay) {
    serve_and_hit({0.0f, 1.0f});
    ASSERT_TRUE(in_play());
    // Switching the container off and on runs the ball's enabling again, this time with a velocity
    // and direction left over from the flight to clear.
    ball->ball_container->game_object().set_active(false);
    ball->ball_container->game_object().set_active(true);
    EXPECT_FALSE(in_play());
    EXPECT_EQ(ball->body->velocity(), glm::vec2(0.0f));
    EXPECT_EQ(ball->current_direction, glm::vec2(0.0f));
    EXPECT_EQ(ball->arrow->color.w, 0.0f);
}

TEST_F(Ball_world, SettingsSetCollidersSpritesAndThePreview) {
    serve();
    platform::Sprite pictures[5];
    Ball_settings big = settings;
    big.radius = 0.2f;
    big.normal = &pictures[0];
    big.shadow = &pictures[1];
    big.start = &pictures[2];
    big.start_shadow = &pictures[3];
    big.squash = &pictures[4];
    ball->set_ball_settings(&big);
    // The ball holds the pointer it is given, not a copy.
    EXPECT_EQ(ball->settings, &big);
    // The ghost, swing and wall colliders must share one radius, or the ball would meet ghosts,
    // swings and walls at different distances.
    EXPECT_EQ(ball->ghost_collider->radius(), 0.2f);
    EXPECT_EQ(ball->swing_trigger->radius(), 0.2f);
    EXPECT_EQ(ball->game_object().get<platform::Circle_collider>()->radius(), 0.2f);
    EXPECT_EQ(ball->renderer->sprite, &pictures[0]);
    EXPECT_EQ(ball->shadow->sprite, &pictures[1]);
    EXPECT_EQ(ball->ball_start_sprite->sprite, &pictures[2]);
    EXPECT_EQ(ball->start_shadow->game_object().get<platform::Sprite_renderer>()->sprite,
              &pictures[3]);
    EXPECT_EQ(ball->ball_squash->sprite, &pictures[4]);

    struct Case {
        int difficulty;
        bool honing;
        bool preview;
    };
    // The preview needs both difficulty 0 and a kind that is not honing; the second case fails on
    // honing alone, the last two on difficulty alone.
    const Case cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        // Static state that outlives the test, so the fixture's destructor sets it back to 0. It
        // is set before set_ball_settings, which decides on the preview during the call.
        Match_choice::difficulty_index = c.difficulty;
        Ball_settings kind = settings;
        kind.honing = c.honing;
        ball->set_ball_settings(&kind);
        for (platform::Sprite_renderer* r : {ball->arrow, ball->arrow2, ball->arrow_head})
            EXPECT_EQ(r->enabled(), c.preview) << c.difficulty << " " << c.honing;
    }
}

}  // namespace
}  // namespace ball_test
