/*
 * Calls the ball's hit, contact, trigger and homing handlers directly with collisions made by
 * hand, and checks the direction, counters and visuals they leave behind. The base fixture
 * supplies the ball, its settings, the match and the walls; this one adds ghosts that stay
 * inactive and serve only as data. A test normally serves first, then hits the ball into play,
 * then steps past the match's freeze or turns it off, because frozen frames do not count as play
 * for the debounce timers.
 */
#include "ball/ball_fixture.h"

#include <cmath>

#include "core/global_settings.h"
#include "opponents/ghost.h"
#include "platform/math.h"
#include "platform/random.h"
#include "player/character.h"

namespace ball_test {
namespace {

namespace math = platform::math;

/// The arena with a few extra bodies the ball meets: ghosts and a swing area.
class Ball_contacts : public Ball_world {
protected:
    /// A ghost of the given kind whose middle point is at middle. Built inactive: only its
    /// figure's data is read here.
    Ghost& ghost_at(glm::vec2 middle, int type = Ghost::normal_type, float diameter = 1.0f) {
        Game_object& o = h.scene->create("ghost");
        // Switched off before any component is added, so the ghost never runs or collides by
        // itself and several can share one spot.
        o.set_active(false);
        o.layer = ghost_layer;
        o.transform().set_position(glm::vec3(middle, 0.0f));
        auto& ghost = o.add<Ghost>();
        ghost.type = type;
        auto& character = o.add<Character>();
        character.diameter = diameter;
        // The collider sits on the child and the rigid body on the parent. Contacts and homing
        // reach both through the character's pointers, so these must be filled in by hand.
        Game_object& mid = h.scene->create("middle", &o.transform());
        mid.layer = ghost_layer;
        character.middle = &mid.transform();
        character.body = &mid.add<platform::Circle_collider>();
        character.rigid_body = &o.add<platform::Rigid_body>();
        ghost.character = &character;
        return ghost;
    }

    platform::Collision ghost_contact(Ghost& ghost, glm::vec2 point, glm::vec2 normal) {
        return contact(*ghost.character->body, point, normal);
    }

    // The normal points from the wall back into the arena, against a ball moving right.
    platform::Collision wall_contact() { return contact(*walls[2], {5.3f, 0.0f}, {-1.0f, 0.0f}); }
};

TEST_F(Ball_contacts, RacketHitPutsTheBallInPlayAlongTheHit) {
    serve();
    EXPECT_FALSE(in_play());
    // Starts above zero so that the reset by the racket hit can be seen.
    match->wall_hits = 2;
    const glm::vec3 visible = ball->real->position();
    // The length of 2 is deliberate: the hit keeps only the direction, and the speed comes from
    // the settings.
    ball->do_ball_hit({0.0f, 2.0f});
    EXPECT_TRUE(in_play());
    EXPECT_EQ(ball->current_direction, glm::vec2(0.0f, 1.0f));
    EXPECT_NEAR(ball->body->velocity().y, settings.speed, 1e-4f);
    EXPECT_EQ(match->wall_hits, 0);
    EXPECT_FALSE(ball->wall_timer.elapsed());
    // 17 % of 20 frames, rounded to 3 whole frames.
    EXPECT_EQ(ball->bounce_timer.time(), 6);
    // time() counts ticks, two to a frame, so the 3 frames already credited read as 6, while
    // frames() still gives the full length of the bounce.
    EXPECT_EQ(ball->bounce_timer.frames(), match->tuning.ball_bounce_timer);
    // The visible ball stays where the racket met it; the floor point moves under it.
    EXPECT_NEAR(glm::distance(ball->real->position(), visible), 0.0f, 1e-5f);
    // The hit raises the ball's height above the floor, so the floor point drops by the same
    // amount to keep the sum unchanged.
    EXPECT_NEAR(ball_position().y, visible.y - ball->real->local_position().y, 1e-5f);
    // The screen is pushed against the hit: an upward hit shakes it down.
    EXPECT_NEAR(match->screen_shake.y, -match->tuning.screen_shake_value, 1e-6f);
    EXPECT_FALSE(ball->pointer->game_object().active_self());
    EXPECT_EQ(match->freeze_data.start_frames, match->tuning.freeze_frames);
}

TEST_F(Ball_contacts, RacketHitNearAWallKeepsTheFloorPointOutOfIt) {
    serve();
    struct Case {
        float floor_y;
        bool moves;
    };
    // The new height (about 0.57) is above the waiting height 0.13 used here, so the floor
    // point would move down by about 0.44: into the bottom wall from just above it.
    const Case cases[] = {{0.0f, true}, {-half_height + 0.1f, false}};
    for (const Case& c : cases) {
        ball->ball_start->game_object().set_active(false);
        // Position and height are put back each round, since the previous hit changed both.
        ball->transform().set_position({0.0f, c.floor_y, 0.0f});
        ball->real->set_local_position({0.0f, settings.floor_offset, 0.0f});
        const glm::vec3 visible = ball->real->position();
        ball->do_ball_hit({1.0f, 0.0f});
        const float height = ball->real->local_position().y;
        EXPECT_GT(height, settings.floor_offset + 0.3f);
        if (c.moves) {
            EXPECT_NEAR(ball->real->position().y, visible.y, 1e-5f);
        } else {
            // Here the floor point holds still, so the visible ball takes the whole change of
            // height and jumps up by about 0.44.
            EXPECT_EQ(ball_position().y, c.floor_y);
            EXPECT_NEAR(ball->real->position().y, c.floor_y + height, 1e-5f);
        }
    }
}

TEST_F(Ball_contacts, SquashShowsThroughTheFreezeFramesOnly) {
    serve();
    ball->do_ball_hit({1.0f, 0.0f});
    // The racket hits during the match controller's physics steps; its freeze step at the
    // end of that frame starts the freeze.
    match->freeze_data.update(false);
    EXPECT_TRUE(ball->ball_squash->game_object().active_self());
    EXPECT_FALSE(ball->renderer->game_object().active_self());
    // The squash must last through every freeze frame, and the one frame after them swaps the
    // normal renderer back in.
    for (int frame = 0; frame < match->tuning.freeze_frames; ++frame) {
        frames(1);
        EXPECT_TRUE(ball->ball_squash->game_object().active_self()) << frame;
    }
    frames(1);
    EXPECT_FALSE(ball->ball_squash->game_object().active_self());
    EXPECT_TRUE(ball->renderer->game_object().active_self());
}

TEST_F(Ball_contacts, KeyboardHitsDeviateByAtMostEightDegrees) {
    Game_object& settings_object = h.scene->create("settings");
    settings_object.set_active(false);
    Global_settings& global = settings_object.add<Global_settings>();
    // Set by hand because the object is inactive. It is cleared at the end, as the static pointer
    // would otherwise outlive the object.
    Global_settings::instance = &global;
    serve();
    const glm::vec2 aim = math::normalized(glm::vec2(1.0f, 1.0f));
    struct Case {
        bool mobile;
        float most;
    };
    // Mobile play allows no deviation, so the first case checks that the aim is kept exactly.
    for (const Case& c : {Case{true, 0.0f}, Case{false, 8.0f}}) {
        global.is_mobile = c.mobile;
        float widest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            ball->do_ball_hit(aim);
            // Measured against the fixed aim, not the last direction, so deviations do not add up
            // over the 200 hits.
            widest = std::max(widest, math::angle(aim, ball->current_direction));
        }
        EXPECT_LE(widest, c.most + 1e-3f) << c.mobile;
        if (!c.mobile) {
            // Staying under 8 degrees would also hold with no deviation at all, so this checks
            // that a good part of the range is used.
            EXPECT_GT(widest, 4.0f);
        }
    }
    Global_settings::instance = nullptr;
}

TEST_F(Ball_contacts, WallHitsCountOncePerDebounce) {
    fill_sound_pool(2);
    int sounds = 0;
    // A sound taken from the pool passes through its reset hook, so counting calls there counts
    // sounds.
    Ball_sound::pool.reset = [&](Ball_sound&) { ++sounds; };
    serve_and_hit({1.0f, 0.0f});
    match->freeze_data.start_frames = -1;  // no freeze, so frames are frames of play
    struct Case {
        int gap;  // frames since the last counted contact (or the hit, for the first)
        bool counts;
    };
    // The steps add up: the contacts fall 4, 6, 7, 8 and 12 frames after the hit, and those at 4,
    // 8 and 12 count. The ignored ones at 6 and 7 do not restart the debounce, or the one at 8
    // would be ignored too.
    const Case cases[] = {
        {4, true},   // the racket's debounce is over
        {2, false},  // a corner: the second wall 2 frames later
        {1, false},  // 3 frames after the counted one
        {1, true},   // 4 frames after it
        {4, true},
    };
    int expected = 0;
    for (const Case& c : cases) {
        frames(c.gap);
        ball->on_collision_enter(wall_contact());
        expected += c.counts ? 1 : 0;
        EXPECT_EQ(match->wall_hits, expected) << c.gap;
        EXPECT_EQ(sounds, expected) << c.gap;
    }
}

TEST_F(Ball_contacts, WallContactSoonAfterTheRacketDoesNotCount) {
    struct Case {
        int frames_after_hit;
        int wall_hits;
    };
    // Three and four frames sit on either side of the debounce limit.
    for (const Case& c : {Case{3, 0}, Case{4, 1}}) {
        serve_and_hit({1.0f, 0.0f});
        match->freeze_data.start_frames = -1;  // no freeze, so frames are frames of play
        frames(c.frames_after_hit);
        ball->on_collision_enter(wall_contact());
        EXPECT_EQ(match->wall_hits, c.wall_hits) << c.frames_after_hit;
        match->wall_hits = 0;
    }
}

TEST_F(Ball_contacts, WallContactAfterADoublePreviewKeepsThePreview) {
    serve_and_hit({1.0f, 0.0f});
    // Sets up by hand the state a double preview leaves. The first contact uses up double_arrow
    // and leaves direction_changed alone, and the next one sets it. No frame passes in between, so
    // these flags do not depend on the wall debounce.
    ball->direction_changed = false;
    ball->double_arrow = true;
    ball->on_collision_enter(wall_contact());
    EXPECT_FALSE(ball->double_arrow);
    EXPECT_FALSE(ball->direction_changed);
    ball->on_collision_enter(wall_contact());
    EXPECT_TRUE(ball->direction_changed);
}

TEST_F(Ball_contacts, GhostContactsRebound) {
    fill_hit_pool(1);
    int bursts = 0;
    Ball_hit::pool.reset = [&](Ball_hit&) { ++bursts; };
    Ghost& small = ghost_at({2.0f, 0.0f});
    Ghost& big = ghost_at({2.0f, 0.0f}, Ghost::big_type, 2.0f);
    Ball_settings iron = settings;
    // Only the iron flag differs from the normal settings, so any difference in the result comes
    // from it.
    iron.iron = true;
    struct Case {
        const char* name;
        const Ball_settings* kind;
        Ghost* ghost;
        glm::vec2 normal;  // from the ghost toward the ball
        glm::vec2 direction_after;
        bool squash;
    };
    const glm::vec2 right{1.0f, 0.0f};
    // A ball moving into the ghost is mirrored about the normal: (1, 0) against (−0.71, 0.71) has
    // a dot product of −0.71 and comes out as (0, 1). In the grazing case the dot product is
    // positive, the ball is already leaving, and its direction stays. Iron goes straight through a
    // small ghost but bounces off a big one.
    const Case cases[] = {
        {"head-on", &settings, &small, {-1.0f, 0.0f}, {-1.0f, 0.0f}, true},
        {"glancing into",
         &settings,
         &small,
         math::normalized(glm::vec2(-1.0f, 1.0f)),
         {0.0f, 1.0f},
         true},
        {"grazing away", &settings, &small, math::normalized(glm::vec2(1.0f, 1.0f)), right, true},
        {"iron, small ghost", &iron, &small, {-1.0f, 0.0f}, right, false},
        {"iron, big ghost", &iron, &big, {-1.0f, 0.0f}, {-1.0f, 0.0f}, true},
    };
    serve_and_hit(right);
    // Runs past the freeze of the racket hit, whose squash would otherwise still be showing.
    frames(2 + match->tuning.freeze_frames);
    int expected_bursts = 0;
    for (const Case& c : cases) {
        ball->settings = c.kind;
        ball->set_velocity(right);
        // No frame runs between cases, so the squash of an earlier case has to be cleared here for
        // the iron case to show none.
        ball->set_renderer(false, false, true);
        match->wall_hits = 2;
        ball->on_collision_enter(ghost_contact(*c.ghost, {1.9f, 0.0f}, c.normal));
        EXPECT_NEAR(ball->current_direction.x, c.direction_after.x, 1e-5f) << c.name;
        EXPECT_NEAR(ball->current_direction.y, c.direction_after.y, 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(ball->body->velocity()), settings.speed, 1e-4f) << c.name;
        // A ghost contact resets the wall hits even when the ball passes through.
        EXPECT_EQ(match->wall_hits, 0) << c.name;
        EXPECT_EQ(bursts, ++expected_bursts) << c.name;
        EXPECT_EQ(ball->ball_squash->game_object().active_self(), c.squash) << c.name;
        EXPECT_EQ(glm::vec2(ball->debug_in->position()), glm::vec2(1.9f, 0.0f)) << c.name;
    }
}

TEST_F(Ball_contacts, ContactsWithOtherLayersDoNothing) {
    serve_and_hit({1.0f, 0.0f});
    frames(2 + match->tuning.freeze_frames);
    Game_object& o = h.scene->create("other");
    auto& other = o.add<platform::Circle_collider>();
    // With 2 as the start value, both a counted wall hit and a reset by a ghost contact would
    // show.
    match->wall_hits = 2;
    ball->on_collision_enter(contact(other, {0.0f, 0.0f}, {-1.0f, 0.0f}));
    EXPECT_EQ(match->wall_hits, 2);
    EXPECT_EQ(ball->current_direction, glm::vec2(1.0f, 0.0f));
}

TEST_F(Ball_contacts, SwingAreaCatchesABallInFrontOnce) {
    serve();
    struct Case {
        const char* name;
        glm::vec2 area_position;
        int layer;
        bool hit;
    };
    // The visible ball waits above the centre; the area looks up (its up axis is world up).
    const Case cases[] = {
        {"in front", {0.0f, -1.0f}, swing_animation_layer, true},
        {"behind", {0.0f, 2.0f}, swing_animation_layer, false},
        {"other layer", {0.0f, -1.0f}, ghost_layer, false},
    };
    for (const Case& c : cases) {
        Game_object& o = h.scene->create("swing_area");
        o.layer = c.layer;
        o.transform().set_position(glm::vec3(c.area_position, 0.0f));
        auto& area = o.add<platform::Circle_collider>();
        area.set_trigger(true);
        // The first case puts the ball in play. Switching this object off makes in_play() read
        // false again, as the later cases expect.
        ball->ghost_collider->game_object().set_active(false);
        ball->on_trigger_enter(area);
        EXPECT_EQ(in_play(), c.hit) << c.name;
        // A successful catch disables the area, so one swing cannot hit the ball twice.
        EXPECT_EQ(area.enabled(), !c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(ball->current_direction, glm::vec2(0.0f, 1.0f));
        }
    }
}

TEST_F(Ball_contacts, HomingTurnsTowardTheGhostNearestInAngle) {
    Ball_settings homing = settings;
    homing.honing = true;
    serve();
    ball->set_ball_settings(&homing);
    // Homing looks from the ball at half its peak height, not from the floor point, so the ghosts
    // are placed around this height.
    const float mid = homing.floor_offset + homing.peak_offset * 0.5f;
    const glm::vec2 right{1.0f, 0.0f};
    struct Case {
        const char* name;
        std::vector<glm::vec2> ghosts;  // middle points; diameter 1
        bool disabled_first = false;
        float turn;  // expected signed turn, degrees; 0 for none
    };
    // A ghost at distance d (after its radius) pulls by 6 × (1 − r(2 − r)) degrees in a
    // frame of two ticks, r = d / 4.
    auto pull = [](float d) {
        // At a distance of 3, r is 0.75 and the turn is 6 × (1 − 0.75 × 1.25) = 0.375 degrees. It
        // falls to 0 at a distance of 4.
        const float r = d / 4.0f;
        return 6.0f * (1.0f - r * (2.0f - r));
    };
    const float a10 = 10.0f * math::deg2rad;
    const float a4 = 4.0f * math::deg2rad;
    // The radius of 0.5 comes off each distance: a centre at 4.6 is 4.1 away and out of reach,
    // while one at 4.4 is 3.9 away and pulls slightly. The turn never passes the ghost: the close
    // one, 0.5 away, would pull by about 4.6 degrees but lies only 4 off, so the turn stops at 4.
    const Case cases[] = {
        {"out of reach", {{4.6f * std::cos(a10), mid + 4.6f * std::sin(a10)}}, false, 0.0f},
        {"just in reach", {{4.4f * std::cos(a10), mid + 4.4f * std::sin(a10)}}, false, pull(3.9f)},
        {"outside the angle", {{2.0f * std::cos(0.7f), mid + 2.0f * std::sin(0.7f)}}, false, 0.0f},
        {"smaller angle wins though farther",
         {{1.5f * std::cos(0.5f), mid + 1.5f * std::sin(0.5f)},
          {3.0f * std::cos(a10), mid - 3.0f * std::sin(a10)}},
         false,
         -std::min(pull(2.5f), 10.0f)},
        {"a close ghost is faced at once", {{std::cos(a4), mid + std::sin(a4)}}, false, 4.0f},
        {"disabled body is ignored",
         {{2.0f, mid}, {3.5f * std::cos(a10), mid + 3.5f * std::sin(a10)}},
         true,
         pull(3.0f)},
    };
    for (const Case& c : cases) {
        match->ghost_list.clear();
        for (glm::vec2 p : c.ghosts)
            match->ghost_list.push_back(&ghost_at(p));
        // This ghost lies dead ahead and would win with a turn of 0, so a nonzero turn shows that
        // it was skipped.
        if (c.disabled_first) match->ghost_list[0]->character->body->set_enabled(false);
        ball->transform().set_position(glm::vec3(0.0f));
        ball->current_direction = right;
        ball->do_honing();
        const glm::vec2 d = ball->current_direction;
        const float turned = std::atan2(d.y, d.x) * math::rad2deg;  // exact for tiny turns
        EXPECT_NEAR(turned, c.turn, 1e-4f) << c.name;
    }
    // The list holds plain pointers to ghosts that belong to the scene, so none are left in the
    // match after the test.
    match->ghost_list.clear();
}

}  // namespace
}  // namespace ball_test
