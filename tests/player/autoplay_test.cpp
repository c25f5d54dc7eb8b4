#include "match/autoplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "bob_fixture.h"
#include "ball/ball_hit.h"
#include "ball/ball_sound.h"
#include "ball/racket_sound.h"
#include "content/game_scene.h"
#include "content/scenes.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/minus_half.h"
#include "effects/plus_one.h"
#include "opponents/ghost.h"
#include "platform/events_writer.h"
#include "platform/headless_backend.h"
#include "platform/options.h"
#include "platform/renderer.h"
#include "platform/ui_system.h"
#include "progression/records.h"
#include "support/allocation_counter.h"
#include "support/event_log.h"
#include "support/harness.h"
#include "support/match_statics.h"

namespace {

using Ball_state = Autoplay::Ball_state;
using View = Autoplay::View;

/// A running match seen from above: player at (0, -3) facing down, ball served at the
/// middle, no ghosts, no walls (the arena's rectangle only).
View match_view() {
    View v;
    v.active = true;
    v.bob = {0.0f, -3.0f};
    v.bob_body = {0.0f, -2.5f};
    v.bob_radius = 0.5f;
    v.reach = 1.1f;
    v.ball_state = Ball_state::waiting;
    v.ball = {0.0f, 0.0f};
    return v;
}

Autoplay::Foe& add_foe(View& v, glm::vec2 position, float radius = 0.5f) {
    Autoplay::Foe& f = v.foes[static_cast<std::size_t>(v.foe_count++)];
    f = Autoplay::Foe{};
    f.position = position;
    f.radius = radius;
    return f;
}

glm::vec2 unit(glm::vec2 v) {
    return glm::normalize(v);
}

void expect_near(glm::vec2 actual, glm::vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// ----- Steering decisions from a hand-made view.

struct Steer_case {
    std::string name;
    void (*setup)(View&);
    glm::vec2 wish;  // expected run direction; (0, 0) to stand
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Steer_case& c, std::ostream* out) {
    *out << c.name;
}

class Autoplay_steering : public testing::TestWithParam<Steer_case> {};

TEST_P(Autoplay_steering, chooses_the_run_direction) {
    const Steer_case& c = GetParam();
    View v = match_view();
    c.setup(v);
    Autoplay player;
    const glm::vec2 wish = player.steer(v);
    if (c.wish == glm::vec2(0.0f)) {
        EXPECT_EQ(wish, glm::vec2(0.0f)) << "stands";
    } else {
        expect_near(wish, c.wish, 0.02f, "run direction");
        EXPECT_NEAR(glm::length(wish), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Autoplay_steering,
    testing::Values(
        // Served ball, ghost straight beyond it: run up to the spot below the ball.
        Steer_case{"ghost_beyond_ball",
                   [](View& v) {
                       add_foe(v, {0.0f, 4.0f});
                   },
                   {0.0f, 1.0f}},
        // Ghost to the right of the ball: the spot is left of the ball, so the hit goes right.
        Steer_case{"ghost_right_of_ball",
                   [](View& v) {
                       add_foe(v, {4.0f, 0.0f});
                   },
                   unit(glm::vec2(-0.55f, 3.0f))},
        // Already at the spot facing the aim: step into the ball.
        Steer_case{"at_spot_steps_in",
                   [](View& v) {
                       add_foe(v, {4.0f, 0.0f});
                       v.bob = {-0.55f, 0.0f};
                       v.bob_body = {-0.55f, 0.5f};
                       v.facing = {1.0f, 0.0f};
                   },
                   {1.0f, 0.0f}},
        // No ball in the arena: stand calmly, whatever the ghosts do far away.
        Steer_case{"ball_out_is_calm",
                   [](View& v) {
                       v.ball_state = Ball_state::out;
                       add_foe(v, {3.0f, 3.0f}).hunting = true;
                   },
                   {0.0f, 0.0f}},
        // No ball, but a hunting ghost close on the right: step away to the left.
        Steer_case{"ball_out_dodges_hunter",
                   [](View& v) {
                       v.ball_state = Ball_state::out;
                       add_foe(v, {1.5f, -2.5f}).hunting = true;
                   },
                   {-1.0f, 0.0f}},
        // The guided match waits for a first run: one toward the middle.
        Steer_case{"guided_start_runs",
                   [](View& v) {
                       v.ball_state = Ball_state::out;
                       v.wants_a_run = true;
                   },
                   {0.0f, 1.0f}},
        // Paused or muted: the finger stays off even with a ghost on top of the player.
        Steer_case{"inactive_stands",
                   [](View& v) {
                       v.active = false;
                       add_foe(v, {0.5f, -2.5f}).hunting = true;
                   },
                   {0.0f, 0.0f}},
        // Untouchable after a hit: no dodging, straight for the ball.
        Steer_case{"untouchable_ignores_ghosts",
                   [](View& v) {
                       v.untouchable = true;
                       add_foe(v, {0.0f, -1.6f}).hunting = true;
                   },
                   {0.0f, 1.0f}},
        // A ghost not yet risen still blocks the way; one knocked out does not.
        Steer_case{"dead_ghost_is_no_obstacle",
                   [](View& v) {
                       Autoplay::Foe& f = add_foe(v, {1.0f, -2.5f});
                       f.solid = false;
                       f.hittable = false;
                   },
                   {0.0f, 1.0f}}),
    [](const testing::TestParamInfo<Steer_case>& param_info) { return param_info.param.name; });

TEST(Autoplay_dodging, keeps_off_the_knife_further_than_off_a_plain_ghost) {
    // Big ghost body radius 1: plain clearance to 2.2 from its body; the knife reaches 1.6
    // from its floor point (1 below the body), clearance to 2.5 from there.
    struct Case {
        float knife_zone;
        glm::vec2 offset;  // of the player's body from the ghost's floor point
        bool pushed;
    };
    for (const Case c : {Case{0.0f, {2.35f, 1.0f}, false}, Case{1.6f, {2.35f, 1.0f}, false},
                         Case{1.6f, {2.35f, 0.0f}, true}, Case{1.6f, {-2.0f, -1.0f}, true}}) {
        View v = match_view();
        v.ball_state = Ball_state::out;
        Autoplay::Foe& big = add_foe(v, v.bob_body - c.offset + glm::vec2(0.0f, 1.0f), 1.0f);
        big.knife_zone = c.knife_zone;
        big.knife_center = v.bob_body - c.offset;
        Autoplay player;
        const glm::vec2 wish = player.steer(v);
        if (c.pushed) {
            EXPECT_GT(glm::dot(wish, unit(c.offset)), 0.9f) << "knife zone " << c.knife_zone;
        } else {
            EXPECT_EQ(wish, glm::vec2(0.0f)) << "knife zone " << c.knife_zone;
        }
    }
}

TEST(Autoplay_dodging, a_hunter_in_the_way_bends_the_run_around_it) {
    View v = match_view();
    add_foe(v, {0.0f, 4.0f});                  // the target beyond the ball
    add_foe(v, {0.3f, -1.4f}).hunting = true;  // hunting, just ahead and a bit right
    Autoplay player;
    const glm::vec2 wish = player.steer(v);
    EXPECT_LT(wish.x, -0.3f) << "swerves left of the hunter";
    EXPECT_LT(wish.y, 0.5f) << "does not run straight into it";
}

TEST(Autoplay_dodging, walls_push_back_only_while_dodging) {
    View v = match_view();
    v.ball_state = Ball_state::out;
    v.bob = {-5.1f, -3.0f};
    v.bob_body = {-5.1f, -2.5f};
    Autoplay player;
    EXPECT_EQ(player.steer(v), glm::vec2(0.0f)) << "near the wall, no threat: stands";
    // A ghost coming straight from the right would pin the player to the left wall; the
    // wall's push turns the escape along it.
    add_foe(v, {-3.6f, -2.5f}).hunting = true;
    View away_from_wall = v;
    away_from_wall.bob.x = -2.0f;
    away_from_wall.bob_body.x = -2.0f;
    away_from_wall.foes[0].position.x = -0.5f;
    EXPECT_GT(Autoplay{}.dodge(v).x, Autoplay{}.dodge(away_from_wall).x)
        << "the wall takes part of the push back";
}

TEST(Autoplay_dodging, pinned_to_a_wall_by_a_hunter_it_escapes_along_the_wall) {
    View v = match_view();
    v.ball_state = Ball_state::out;
    v.bob = {1.0f, 6.0f};  // against the top wall, right of the middle
    v.bob_body = {1.0f, 6.5f};
    add_foe(v, {1.0f, 5.4f}).hunting = true;  // straight below
    Autoplay player;
    const glm::vec2 wish = player.steer(v);
    EXPECT_LT(wish.x, -0.6f) << "slips left, toward the middle's side";
    EXPECT_LE(wish.y, 0.1f) << "not into the wall";
}

TEST(Autoplay_turning, turns_around_in_steps_that_keep_the_speed) {
    Autoplay player;
    const float a = glm::radians(80.0f);
    struct Case {
        glm::vec2 previous, next, expected;
    };
    for (const Case& c : {
             Case{{1.0f, 0.0f}, {-1.0f, 0.0f}, {std::cos(a), std::sin(a)}},   // reversal
             Case{{1.0f, 0.0f}, {0.0f, -1.0f}, {std::cos(a), -std::sin(a)}},  // right angle
             Case{{1.0f, 0.0f}, unit({1.0f, 1.0f}), unit({1.0f, 1.0f})},      // gentle turn
             Case{{0.0f, 0.0f}, {-1.0f, 0.0f}, {-1.0f, 0.0f}},                // from standing
             Case{{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},                  // stopping
         })
        expect_near(player.limit_turn(c.previous, c.next), c.expected, 1e-4f, "turn");
}

// ----- Aiming and meeting a flying ball.

TEST(Autoplay_aim, goes_for_the_hunter_and_leads_moving_ghosts) {
    View v = match_view();
    add_foe(v, {3.0f, 0.0f});
    Autoplay player;
    expect_near(player.choose_aim(v, {0.0f, 0.0f}), {1.0f, 0.0f}, 1e-4f, "the only ghost");
    EXPECT_EQ(player.target, 0);

    add_foe(v, {0.0f, -4.0f}).hunting = true;
    expect_near(player.choose_aim(v, {0.0f, 0.0f}), {0.0f, -1.0f}, 1e-4f,
                "the hunter, though a bit farther");
    EXPECT_EQ(player.target, 1);

    View moving = match_view();
    add_foe(moving, {0.0f, 6.0f}).velocity = {2.0f, 0.0f};  // ball takes 0.5 s to get there
    expect_near(player.choose_aim(moving, {0.0f, 0.0f}), unit(glm::vec2(1.0f, 6.0f)), 1e-3f,
                "led by its drift");

    View empty = match_view();
    expect_near(player.choose_aim(empty, {3.0f, 4.0f}), {-0.6f, -0.8f}, 1e-4f,
                "no ghost: toward the middle");
    EXPECT_EQ(player.target, -1);
    add_foe(empty, {1.0f, 1.0f}).hittable = false;
    player.choose_aim(empty, {3.0f, 4.0f});
    EXPECT_EQ(player.target, -1) << "a ghost that cannot be hit is no target";
}

TEST(Autoplay_aim, meets_a_flying_ball_on_its_way_from_behind_the_aim) {
    View v = match_view();
    v.ball_state = Ball_state::in_play;
    v.ball = {-4.0f, 0.0f};
    v.ball_direction = {1.0f, 0.0f};
    v.bob = {2.0f, -3.0f};
    add_foe(v, {2.0f, 5.0f});
    Autoplay player;
    const glm::vec2 wish = player.steer(v);
    ASSERT_GE(player.meet_frame, 0);
    // Where the ball will be at meet_frame, and reachable by then.
    const float flown = 12.0f * static_cast<float>(player.meet_frame) / 30.0f;
    expect_near(player.meet_point, {-4.0f + flown, 0.0f}, 1e-3f, "a point of the flight");
    const float run = glm::length(player.spot - v.bob) - player.arrive_distance;
    EXPECT_LE(run / (7.0f / 30.0f), static_cast<float>(player.meet_frame)) << "reached in time";
    // The spot is behind the meeting point as seen from the ghost.
    const glm::vec2 to_ghost = unit(glm::vec2(2.0f, 5.0f) - player.meet_point);
    expect_near(player.aim, to_ghost, 1e-3f, "aims at the ghost");
    expect_near(player.spot, player.meet_point - to_ghost * 0.55f, 1e-3f, "waits behind");
    EXPECT_GT(glm::dot(wish, unit(player.spot - v.bob)), 0.99f) << "runs for the spot";
    // A ball it cannot reach in time still gets the least-late try, not a stand-still.
    View far = v;
    far.ball = {4.0f, 5.0f};
    far.ball_direction = {0.0f, 1.0f};
    far.bob = {-4.0f, -5.5f};
    EXPECT_NE(player.steer(far), glm::vec2(0.0f));
}

TEST(Autoplay_aim, waits_facing_the_aim_until_the_ball_is_close) {
    View v = match_view();
    v.ball_state = Ball_state::in_play;
    v.ball = {-5.0f, 0.0f};
    v.ball_direction = {1.0f, 0.0f};
    add_foe(v, {5.0f, 0.0f});
    Autoplay player;
    player.steer(v);
    ASSERT_GE(player.meet_frame, 0);
    // Put the player on its spot: facing the aim it stands; facing away it turns first.
    // Each decision is a frame later, the ball one frame's flight further on.
    v.bob = player.spot;
    v.bob_body = player.spot + glm::vec2(0.0f, 0.5f);
    v.facing = player.aim;
    const int early = player.meet_frame;
    v.ball.x += 0.4f;
    const glm::vec2 standing = player.steer(v);
    ASSERT_GT(player.meet_frame, 4);
    EXPECT_EQ(player.meet_frame, early - 1) << "keeps the meeting it planned";
    EXPECT_EQ(standing, glm::vec2(0.0f)) << "waits";
    v.facing = -player.aim;
    v.ball.x += 0.4f;
    expect_near(player.steer(v), player.aim, 1e-3f, "turns to face the aim");
}

TEST(Autoplay_aim, a_ball_coming_into_reach_on_the_way_is_sent_off_as_near_the_target_as_it_can) {
    View v = match_view();
    v.ball_state = Ball_state::in_play;
    v.ball = {1.5f, -3.0f};
    v.ball_direction = {-1.0f, 0.0f};  // at the player from the right, in reach next frame
    add_foe(v, {0.0f, 4.0f});          // the target straight up
    Autoplay player;
    const glm::vec2 wish = player.steer(v);
    // The racket only reaches 70 degrees either side of the facing: face 55 degrees up from
    // the ball's side, the nearest to the target that still fires.
    const float a = glm::radians(55.0f);
    expect_near(wish, {std::cos(a), std::sin(a)}, 1e-3f, "faces into the cone");
    EXPECT_EQ(player.meet_frame, 1);

    // With the target inside the cone the hit goes straight at it.
    View ahead = v;
    ahead.foes[0].position = {5.0f, -1.0f};
    expect_near(player.steer(ahead), unit(glm::vec2(5.0f, -1.0f) - glm::vec2(1.1f, -3.0f)), 1e-3f,
                "straight at the target");
}

// ----- With the engine: walls, the stick and the figure.

class Autoplay_stick : public bob_test::Bob_fixture {
protected:
    Autoplay_stick() {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        player = &h.scene->create("autoplay").add<Autoplay>();
        player->match = match;
        // The tests press the finger themselves; the player's own late step stays off.
        player->set_enabled(false);
        input->touch_feed = player;
        player->stick_center = {100.0f, 100.0f};
    }
    /// One frame with the finger moved for run_direction, as the player's late step would.
    void press_frame(glm::vec2 run_direction) {
        player->press(run_direction,
                      input->stick_data.touched ? input->stick_data.center : player->stick_center,
                      input->stick_radius());
        frames(1);
    }
    View walled_view() {
        View v = match_view();
        v.walls = match->wall_layer_mask;
        return v;
    }
    void arena_walls() {
        wall({0.0f, 6.5f}, {12.0f, 0.6f});
        wall({0.0f, -6.5f}, {12.0f, 0.6f});
        wall({5.6f, 0.0f}, {0.6f, 14.0f});
        wall({-5.6f, 0.0f}, {0.6f, 14.0f});
        frames(1);
    }
    Autoplay* player = nullptr;
};

TEST_F(Autoplay_stick, the_finger_steers_the_figure_and_lifting_stops_it) {
    const glm::vec2 directions[] = {unit({1.0f, 1.0f}), {0.0f, -1.0f}, unit({-3.0f, 1.0f})};
    for (const glm::vec2 d : directions) {
        press_frame(d);  // first touch: the stick centres under it
        const glm::vec2 start = position();
        for (int i = 0; i < 6; ++i)
            press_frame(d);
        bob_test::expect_vec(input->stick_data.run_direction, d, 1e-4f);
        EXPECT_GT(glm::dot(unit(position() - start), d), 0.99f) << "runs that way";
        EXPECT_EQ(input->stick_data.center, glm::vec2(100.0f, 100.0f)) << "the ring never moves";
        press_frame({0.0f, 0.0f});
        EXPECT_TRUE(player->touches().empty());
        EXPECT_FALSE(input->is_running());
        frames(10);  // the settle
    }
}

TEST_F(Autoplay_stick, a_ball_bounces_off_the_walls_and_the_losing_hit_ends_the_flight) {
    arena_walls();
    View v = walled_view();
    v.ball_state = Ball_state::in_play;
    v.ball = {3.0f, 0.0f};
    v.ball_direction = {1.0f, 0.0f};
    v.strikes_left = 3;
    int count = player->predict_path(v);
    ASSERT_GT(count, 10);
    // It meets the right wall (inner face 5.3) after about 2.2 / 12 s and comes back.
    const Autoplay::Path_point& later = player->path[10];
    EXPECT_EQ(later.bounces, 1);
    EXPECT_NEAR(later.position.x, 5.3f - 0.075f - (4.0f - 2.225f), 0.02f);
    EXPECT_NEAR(later.position.y, 0.0f, 1e-3f);
    for (int k = 0; k < count; ++k)
        EXPECT_LT(std::abs(player->path[static_cast<std::size_t>(k)].position.x), 5.3f);
    // With no strike left, the next wall hit loses the ball: nothing after it is planned.
    v.strikes_left = 0;
    count = player->predict_path(v);
    EXPECT_EQ(count, 6) << "frames 0..5, before the wall 2.225 units on";
}

TEST_F(Autoplay_stick, a_shot_through_a_wall_loses_to_a_clear_one) {
    wall({0.0f, 2.0f}, {3.0f, 0.4f});  // a block between the point and the near ghost
    frames(1);
    View v = walled_view();
    add_foe(v, {0.0f, 3.0f});   // near but behind the block
    add_foe(v, {-5.0f, 0.0f});  // farther, clear
    EXPECT_EQ((player->choose_aim(v, {0.0f, 0.0f}), player->target), 1);
}

TEST_F(Autoplay_stick, deciding_and_pressing_allocate_nothing_once_warm) {
    arena_walls();
    View v = walled_view();
    v.ball_state = Ball_state::in_play;
    v.ball_direction = unit({1.0f, 0.4f});
    for (int i = 0; i < 10; ++i)
        add_foe(v, {-4.0f + static_cast<float>(i), 3.0f});
    const glm::vec2 d = player->steer(v);
    press_frame(d);
    press_frame(d);
    ASSERT_TRUE(test::counter_counts());
    const long before = test::allocations.load();
    for (int i = 0; i < 20; ++i) {
        v.ball += v.ball_direction * 0.4f;
        player->press(player->steer(v), input->stick_data.center, 50.0f);
    }
    player->press({0.0f, 0.0f}, {0.0f, 0.0f}, 50.0f);
    player->press({1.0f, 0.0f}, {0.0f, 0.0f}, 50.0f);
    EXPECT_EQ(test::allocations.load(), before);
}

// ----- A whole match on normal, played by the built-in player.

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

/// The match's own lines of an events text. The records' start-up lines and the music
/// scene (loaded once per program) depend on what ran earlier in this test program.
std::string match_events(const std::string& text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find("\"event\":\"record\"") == std::string::npos &&
            line.find("\"event\":\"saved\"") == std::string::npos &&
            line.find("\"name\":\"music\"") == std::string::npos)
            kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

/// The match's statics (pools with their recipes, singletons, menu choices) point into the
/// engine of whoever set them last; a match of its own starts and ends with them new.

/// Plays the game scene for frames frames with the built-in player on (or off) and returns
/// the events written; score is the match's score at the end.
std::string play_match(std::uint32_t seed, int frame_count, bool autoplay, int& score,
                       bool& attached, bool tutorial = false) {
    test::forget_match_statics();
    std::string events;
    {
        test::Harness h({}, seed);
        platform::Headless_backend backend{540, 960, 1.0 / 60.0};
        std::string error;
        EXPECT_TRUE(backend.open(error)) << error;
        platform::Options options;
        options.difficulty = 1;
        options.autoplay = autoplay;
        options.tutorial = tutorial;
        EXPECT_TRUE(game_setup().prepare(h.engine, options, error)) << error;
        h.engine.renderer().set_target_size(540, 960);
        h.engine.ui().set_screen_size(540, 960);
        h.engine.events().keep_copy = true;
        platform::Input::reset();
        EXPECT_NE(h.engine.scenes().load_scene_now(game_scene_name), nullptr);
        Match* match = find_match(h.engine.scenes());
        attached = match && match->input && match->input->touch_feed != nullptr;
        h.frames(frame_count);
        score = find_match(h.engine.scenes()) ? find_match(h.engine.scenes())->score : -1;
        h.engine.events().flush();
        events = h.engine.events().copy();
        platform::Input::reset();
        h.engine.renderer().release_textures();
        h.engine.ui().release_textures();
    }
    test::forget_match_statics();
    return events;
}

TEST(Autoplay_match, scores_on_normal_and_plays_the_same_match_from_the_same_seed) {
    int score = 0, again_score = 0;
    bool attached = false;
    const std::string events = play_match(5, 3000, true, score, attached);
    EXPECT_TRUE(attached) << "the switch hands the stick to the built-in player";
    EXPECT_GE(score, 5) << "hits ghosts within 50 seconds";
    EXPECT_GE(occurrences(events, "\"event\":\"ghost_killed\""), 5);
    const std::string again = play_match(5, 3000, true, again_score, attached);
    EXPECT_EQ(again_score, score);
    EXPECT_TRUE(test::same_events(match_events(events), match_events(again)))
        << "same seed, same events";
}

TEST(Autoplay_match, presses_on_through_the_guided_match) {
    // The guided match pauses at the first wall hit until its button is pressed; the
    // built-in player presses it like a finger and plays on.
    int score = 0;
    bool attached = false;
    const std::string events = play_match(3, 2400, true, score, attached, true);
    EXPECT_GT(occurrences(events, "\"event\":\"wall_hit\""), 3) << "play went on after the pause";
    EXPECT_GE(score, 3);
}

TEST(Autoplay_match, is_off_unless_switched_on) {
    int score = 0;
    bool attached = true;
    play_match(5, 1, false, score, attached);
    EXPECT_FALSE(attached);
}

}  // namespace

TEST(Autoplay_tiring, lapses_come_from_the_given_round_on_and_closer_together_later) {
    // Counts the frames lapsed in a minute of play per round and the longest run of them.
    auto minute = [](Autoplay& player, int round, int& longest) {
        int lapses = 0, run = 0;
        longest = 0;
        for (int frame = 0; frame < 1800; ++frame) {
            const bool lapsed = player.tire(round);
            EXPECT_EQ(lapsed, player.lapsing);
            lapses += lapsed;
            run = lapsed ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return lapses;
    };
    int previous = 0;
    for (int round = 1; round <= 12; ++round) {
        Autoplay player;
        int longest = 0;
        const int lapses = minute(player, round, longest);
        if (round < player.lapse_round) {
            EXPECT_EQ(lapses, 0) << "round " << round;
            continue;
        }
        EXPECT_EQ(longest, player.lapse_frames) << "round " << round;
        EXPECT_GE(lapses, previous) << "round " << round;
        EXPECT_LE(lapses, 1800 / 2 + player.lapse_frames) << "never lapses more than it plays";
        previous = lapses;
    }
    EXPECT_GT(previous, 0);
    Autoplay tireless;
    tireless.lapse_frames = 0;
    int longest = 0;
    EXPECT_EQ(minute(tireless, 9, longest), 0);
}
