/*
 * Drives one power-up coin through its round schedule, the choice of kind and place, its timed
 * disappearance and its collection. The fixture wires the coin to an inactive match, so a test
 * calls `check_activation` itself, then either steps frames or hands a collider to
 * `on_trigger_enter`. State carries over between calls: a check leaves its result, the ramp value
 * and the last kind in the coin for the next check, and collecting changes the ball's settings,
 * the wall hits and the trail. Tests that repeat these calls put back the state they depend on.
 */
#include <cmath>
#include <limits>
#include <set>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "effects/hit_effect.h"
#include "ball/ball_trail.h"
#include "frontend/alpha_pulse.h"
#include "frontend/vanish.h"
#include "opponents/arena_marker_tiles.h"
#include "opponents/power_up.h"
#include "opponents_fixture.h"
#include "platform/image.h"
#include "platform/particle_system.h"

namespace opponents_test {
namespace {

/// The match's coin with its icons and bursts, a ball, a trail and a layout's marker tiles.
class Power_up_coin : public Opponents_fixture {
protected:
    // The coin object is switched off once its parts are wired, so a test first sees it come on
    // through a granted check, or by hand where a part is left out.
    Power_up_coin() {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        platform::Scene& scene = *h.scene;

        for (int i = 0; i < 4; ++i) {
            kinds[i].power_up_icon = &icons[i];
            kinds[i].power_up_icon_ui = &ui_icons[i];
        }
        // The base fixture's `ball` is only a contact partner; this second object carries the
        // `Ball` whose settings the coin changes.
        platform::Game_object& ball_object = scene.create("ball");
        ball_object.layer = ball_layer;
        the_ball = &ball_object.add<Ball>();
        the_ball->match = match;
        the_ball->normal_settings = &normal;
        the_ball->settings = &normal;
        the_ball->real = &scene.create("real", &ball_object.transform()).transform();
        // The offset puts `real` at (2, -0.4) while the ball object stands at (2, -1), so a burst
        // placed at the wrong one of the two is off by 0.6.
        the_ball->real->set_local_position({0.0f, 0.6f, 0.0f});
        ball_object.transform().set_position({2.0f, -1.0f, 0.0f});
        test::give_ball_parts(scene, *the_ball);
        match->ball = the_ball;

        platform::Game_object& trail_object = scene.create("trail");
        trail_object.set_active(false);
        trail = &trail_object.add<Ball_trail>();
        match->ball_trail = trail;

        match->chest_effect = &burst(scene, "chest_effect");
        match->reward_sound = &scene.create("reward").add<Sound_player>();

        platform::Game_object& layout = scene.create("layout");
        tiles = &layout.add<Arena_marker_tiles>();
        // The tiles stand at x = -3, 0 and 3 with y = 2, far enough apart for a coin position to
        // match only one. They carry no sprite renderer.
        for (int i = 0; i < 3; ++i) {
            platform::Game_object& tile = scene.create("tile", &layout.transform());
            tile.transform().set_position({-3.0f + 3.0f * static_cast<float>(i), 2.0f, 0.0f});
            tiles->tiles.push_back(&tile.transform());
        }
        match->current_power_up_tiles = tiles;

        platform::Game_object& icon_object = scene.create("power_up_icon");
        platform::Image& icon = icon_object.add<platform::Image>();
        blink = &icon_object.add<Alpha_pulse>();
        blink->animation.keyframe_times = {4, 4, 4, 4};
        blink->animation.looping = true;
        icon_object.set_active(false);

        platform::Game_object& coin_object = scene.create("coin");
        coin = &coin_object.add<Power_up>();
        coin->match = match;
        coin->power_up_icon = &icon;
        coin->second_effect = &burst(scene, "second_effect");
        platform::Game_object& symbol = scene.create("symbol", &coin_object.transform());
        coin->coin_icon = &symbol.add<platform::Sprite_renderer>();
        platform::Game_object& sprite = scene.create("coin_sprite", &coin_object.transform());
        sprite.transform().set_local_position({0.0f, 0.2f, 0.0f});
        auto& sprite_renderer = sprite.add<platform::Sprite_renderer>();
        // Starts fully transparent, so the opaque value seen after a grant must come from the coin
        // being offered.
        sprite_renderer.color.w = 0.0f;
        coin->power_up_sprite = &sprite.add<Vanish>();
        coin->power_up_sprite->sprite = &sprite_renderer;
        // The blink-out has to wait for the coin's time to run down, not begin with its
        // activation.
        coin->power_up_sprite->start_on_enable = false;
        coin_collider = &coin_object.add<platform::Circle_collider>();
        coin_collider->set_trigger(true);
        for (int i = 0; i < 4; ++i)
            coin->ball_settings.push_back(&kinds[i]);
        coin_object.set_active(false);
        match->power_up = coin;

        platform::Game_object& other = scene.create("player_body");
        other.layer = player_layer;
        player_body = &other.add<platform::Circle_collider>();
        // Disabled, so it takes no part in the physics steps; tests pass it to `on_trigger_enter`
        // by hand.
        player_body->set_enabled(false);
    }

    platform::Game_object& coin_object() const { return coin->game_object(); }

    static Hit_effect& burst(platform::Scene& scene, const char* name) {
        platform::Game_object& o = scene.create(name);
        Hit_effect& effect = o.add<Hit_effect>();
        effect.animation = &o.add<platform::Particle_system>();
        return effect;
    }
    // Counts live particles, so leftovers from an earlier burst read as a new one unless the
    // system is cleared first.
    static bool bursting(const Hit_effect* effect) {
        return effect->animation->particle_count() > 0;
    }

    /// A granted check with everything else as it was.
    void grant() {
        // Round 2 is granted whatever the ramp holds, which keeps this helper independent of
        // chance. Each call still lowers the ramp value.
        coin->last_round_result = false;
        coin->check_activation(2);
    }

    Ball_settings normal;
    Ball_settings kinds[4];
    platform::Sprite icons[4], ui_icons[4];
    Ball* the_ball = nullptr;
    Ball_trail* trail = nullptr;
    Arena_marker_tiles* tiles = nullptr;
    Alpha_pulse* blink = nullptr;
    Power_up* coin = nullptr;
    platform::Circle_collider* coin_collider = nullptr;
    platform::Circle_collider* player_body = nullptr;
};

TEST_F(Power_up_coin, APartTheBuilderLeftOutStopsTheCoinWhenItFirstShowsNamingIt) {
    const struct {
        const char* missing;
        void (*drop)(Power_up&);
    } cases[] = {
        {"Power_up::match", [](Power_up& p) { p.match = nullptr; }},
        {"Power_up::power_up_icon", [](Power_up& p) { p.power_up_icon = nullptr; }},
        {"Power_up::second_effect", [](Power_up& p) { p.second_effect = nullptr; }},
        {"Power_up::coin_icon", [](Power_up& p) { p.coin_icon = nullptr; }},
        {"Power_up::power_up_sprite", [](Power_up& p) { p.power_up_sprite = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The statement dies in a child process, so the pointer dropped there is still set in the
        // parent and the next case starts from a complete coin.
        EXPECT_DEATH(
            {
                c.drop(*coin);
                coin_object().set_active(true);
                h.frames(1);
            },
            std::string("scene reference missing: ") + c.missing);
    }
}

// A refusal adds 0.225 to the ramp value and a grant takes off 0.275, whether a draw or a fixed
// round decided. In the first case 0.45 becomes 0.675 when round 1 is refused, then 0.4 when round
// 2 is granted. Forced to 1.5, round 3 is granted and leaves 1.225; round 4 is then refused
// because round 3 had a power-up, giving 1.45.
TEST_F(Power_up_coin, TheRoundScheduleFollowsTheRampWithFixedRounds) {
    // NaN marks a value to leave alone, since negative numbers and numbers above 1 are both used
    // as forced values.
    constexpr float keep = std::numeric_limits<float>::quiet_NaN();
    struct Check {
        int round;
        float force;  // probability set before the check (NaN: as the ramp left it)
        bool granted;
        float after;  // probability after the check, with the step factor 0.5
    };
    struct Case {
        const char* what;
        std::vector<Check> checks;
    };
    // Forcing 1.5 makes a draw certain and -1 makes it impossible, so the random rounds have one
    // possible outcome and need no seed. In the last two cases rounds 1 and 2 are forced the
    // opposite way, to show that the ramp has no say in them.
    const Case cases[] = {
        {"round 4 after a round 3 with a power-up",
         {{1, keep, false, 0.675f},
          {2, keep, true, 0.4f},
          {3, 1.5f, true, 1.225f},
          {4, keep, false, 1.45f}}},
        {"round 4 after a round 3 without one draws at random",
         {{1, keep, false, 0.675f},
          {2, keep, true, 0.4f},
          {3, -1.0f, false, -0.775f},
          {4, 1.5f, true, 1.225f},
          {5, -1.0f, false, -0.775f},
          {6, 1.5f, true, 1.225f}}},
        {"round 1 never, even when certain", {{1, 1.5f, false, 1.725f}}},
        {"round 2 always, even when impossible", {{2, -1.0f, true, -1.275f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one coin, so the ramp and the last result go back to their start here.
        // Within a case they carry over, which round 4 depends on.
        coin->current_ramp_value = Power_up::rng;
        coin->last_round_result = false;
        for (const Check& check : c.checks) {
            SCOPED_TRACE(check.round);
            // A coin left on by the previous check would still read as active after a refusal.
            coin_object().set_active(false);
            if (!std::isnan(check.force)) coin->current_ramp_value = check.force;
            coin->check_activation(check.round);
            EXPECT_EQ(coin->last_round_result, check.granted);
            EXPECT_EQ(coin_object().active_self(), check.granted);
            EXPECT_NEAR(coin->current_ramp_value, check.after, 1e-5f);
        }
    }
}

TEST_F(Power_up_coin, TheSameKindIsNeverOfferedTwiceInARow) {
    EXPECT_EQ(coin->last_index, -1);
    std::set<int> offered;
    int previous = -1;
    for (int i = 0; i < 40; ++i) {
        grant();
        // Asserted, not just expected, because the index is used on the icon arrays below.
        ASSERT_GE(coin->last_index, 0);
        ASSERT_LT(coin->last_index, 4);
        EXPECT_NE(coin->last_index, previous);
        previous = coin->last_index;
        offered.insert(coin->last_index);
        EXPECT_EQ(coin->coin_icon->sprite, &icons[previous]);
        EXPECT_EQ(coin->power_up_icon->sprite, &ui_icons[previous]);
    }
    EXPECT_EQ(offered.size(), 4u);

    // The first kind of a match may be any of them, index 0 included.
    bool first_zero = false;
    // Putting -1 back removes the exclusion of the previous kind. With even odds among four kinds,
    // index 0 would be absent from all 30 draws about twice in 10,000 runs.
    for (int i = 0; i < 30 && !first_zero; ++i) {
        coin->last_index = -1;
        grant();
        first_zero = coin->last_index == 0;
    }
    EXPECT_TRUE(first_zero);
}

TEST_F(Power_up_coin, ASingleKindIsOfferedAgainInsteadOfHanging) {
    // `last_index` counts within `ball_settings`, so the lone third kind has index 0. From the
    // second grant on it is also the previous kind, and a draw that insisted on a different one
    // would never end.
    coin->ball_settings = {&kinds[2]};
    for (int i = 0; i < 3; ++i) {
        grant();
        EXPECT_EQ(coin->last_index, 0);
    }
    // No kinds at all: no coin.
    coin->ball_settings.clear();
    // The grants above left the coin on, so it is put out before checking that an empty list keeps
    // it out.
    coin_object().set_active(false);
    grant();
    EXPECT_FALSE(coin_object().active_self());
}

TEST_F(Power_up_coin, TheCoinLiesOnOneOfTheLayoutsMarkerTiles) {
    // `drawn` lies exactly where the blank tile does, so its sprite renderer is what separates the
    // two passes. The third tile is used only when it has one, while the first two are used
    // without.
    platform::Transform* blank = tiles->tiles[2];
    platform::Game_object& drawn = h.scene->create("drawn_tile");
    drawn.transform().set_position(blank->position());
    drawn.add<platform::Sprite_renderer>();
    for (const bool third_drawn : {true, false}) {
        SCOPED_TRACE(third_drawn ? "third tile drawn" : "third tile blank");
        tiles->tiles[2] = third_drawn ? &drawn.transform() : blank;
        std::set<int> used;
        for (int i = 0; i < 40; ++i) {
            grant();
            const glm::vec3 at = coin->transform().position();
            // Recovers the tile from the coin's position; -1 remains if the coin lies on none of
            // them.
            int index = -1;
            for (int t = 0; t < 3; ++t)
                if (glm::length(at - tiles->tiles[static_cast<std::size_t>(t)]->position()) < 1e-5f)
                    index = t;
            ASSERT_GE(index, 0) << "on a tile";
            used.insert(index);
        }
        EXPECT_EQ(used, third_drawn ? (std::set<int>{0, 1, 2}) : (std::set<int>{0, 1}));
    }
}

// An authored frame is 1/30 s, so 15 seconds are 450 of them. The animation reads as finished
// until it is started: still so after 449 frames, running after 450. The coin is present at 498
// and gone at 499 (449 + 1 + 48 + 1).
TEST_F(Power_up_coin, AnUncollectedCoinBlinksOutAfter15SecondsAndIsGoneAfter499Frames) {
    grant();
    EXPECT_FLOAT_EQ(coin->power_up_sprite->sprite->color.w, 1.0f);
    step(449);
    EXPECT_TRUE(coin->power_up_sprite->animation.finished());
    step();
    EXPECT_FALSE(coin->power_up_sprite->animation.finished()) << "blinking out";
    EXPECT_TRUE(coin_object().active_self());
    step(48);
    EXPECT_TRUE(coin_object().active_self());
    step();
    EXPECT_FALSE(coin_object().active_self());
}

TEST_F(Power_up_coin, CollectingGivesTheBallTheKindWithTheRightBursts) {
    struct Case {
        const char* what;
        bool by_ball;
        bool ball_in_arena;
        bool trail_on;
        bool ball_burst, coin_burst;
    };
    const Case cases[] = {
        {"by the ball", true, true, true, true, false},
        {"by the player while the ball plays", false, true, false, true, true},
        {"by the player while the ball is out", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one coin, ball and trail, so what a collection changes is first set to
        // something else; otherwise a later case could pass on the result of an earlier one.
        match->chest_effect->animation->clear();
        coin->second_effect->animation->clear();
        the_ball->game_object().set_active(c.ball_in_arena);
        the_ball->settings = &normal;
        trail->active = c.trail_on;
        trail->stop_timer.stop();
        match->wall_hits = 2;
        blink->disable = true;
        grant();
        const int kind = coin->last_index;

        // `ball_collider` sits on the base fixture's plain ball object, not on `the_ball`: the new
        // settings reach the match's ball whichever collider touched the coin.
        coin->on_trigger_enter(c.by_ball ? *ball_collider : *player_body);
        EXPECT_EQ(bursting(match->chest_effect), c.ball_burst);
        EXPECT_EQ(bursting(coin->second_effect), c.coin_burst);
        if (c.ball_burst) {
            EXPECT_NEAR(glm::length(match->chest_effect->transform().position() -
                                    the_ball->real->position()),
                        0.0f, 1e-5f);
        }
        if (c.coin_burst) {
            EXPECT_NEAR(glm::length(coin->second_effect->transform().position() -
                                    coin->power_up_sprite->transform().position()),
                        0.0f, 1e-5f);
        }
        EXPECT_EQ(the_ball->settings, &kinds[kind]);
        EXPECT_EQ(match->wall_hits, 0);
        // A stopped timer reads as elapsed. Cutting a running trail starts it, so it no longer
        // does, while a trail that is off leaves it stopped.
        EXPECT_EQ(trail->stop_timer.elapsed(), !c.trail_on) << "a running trail is cut";
        EXPECT_FALSE(coin_object().active_self());
        EXPECT_TRUE(coin->power_up_icon->game_object().active_self());
        EXPECT_FALSE(blink->disable);
    }

    // The round ends: normal ball again, and the icon goes after its pulse.
    coin->do_reset();
    EXPECT_EQ(the_ball->settings, &normal);
    EXPECT_TRUE(blink->disable);
}

}  // namespace
}  // namespace opponents_test
