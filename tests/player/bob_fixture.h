#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/figures_scene.h"
#include "core/clock_fixture.h"
#include "core/global_settings.h"
#include "core/timers.h"
#include "effects/figure_sprite_sets.h"
#include "match/match.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"
#include "player/racket.h"
#include "player/swing_collider.h"
#include "player/touch_feed.h"
#include "support/match_parts.h"

namespace bob_test {

/// The fingers the tests put on the stick.
class Fingers final : public Touch_feed {
public:
    const std::vector<platform::Touch>& touches() const override { return list; }
    std::vector<platform::Touch> list;
};

/// Runs the match's share of a frame for the player, in the match's order: input, velocity
/// cleared, the figure, then the physics steps of the frame.
class Player_driver final : public platform::Behaviour {
public:
    Player_input* input = nullptr;
    Bob* bob = nullptr;
    /// The velocity the figure asked for in the latest frame.
    glm::vec2 velocity{0.0f};

    void update() override {
        input->do_update({0.0f, 0.0f});
        bob->character->rigid_body->set_velocity({0.0f, 0.0f});
        bob->do_update();
        velocity = bob->character->rigid_body->velocity();
        Timers* clock = Timers::instance;
        if (clock && !clock->frozen)
            for (int i = 0; i < clock->delta; ++i)
                platform::Engine::get().physics().step(1.0f / 60.0f);
    }
};

/// Bob built the way the match builds him: the figure at the origin with hands, the reach
/// circle (radius 1.1), a racket held at 30°, the swing effect with its keyboard swing
/// area, the reach cursor on the facing pivot, the stick, and a match controller that is
/// never woken but holds the tuning and the layers. A stick radius of 50 pixels.
class Bob_fixture : public test::Clock_fixture {
protected:
    Bob_fixture() {
        platform::Input::reset();
        platform::Physics& p = physics();
        wall_layer = p.add_layer("wall");
        const int player_layer = p.add_layer("player");
        ghost_layer = p.add_layer("ghost");
        knife_layer = p.add_layer("swing_chef");
        ball_swing_layer = p.add_layer("ball_swing");
        const int reach_layer = p.add_layer("reach");
        const int swing_animation_layer = p.add_layer("swing_anim");
        // The reach circle meets the ball's reach trigger only, as in the match.
        for (int layer : {wall_layer, player_layer, ghost_layer, knife_layer, reach_layer,
                          swing_animation_layer})
            p.set_layer_collision(reach_layer, layer, false);
        for (int layer : {wall_layer, player_layer, ghost_layer, knife_layer, ball_swing_layer,
                          swing_animation_layer})
            p.set_layer_collision(ball_swing_layer, layer, false);

        front.name = "front";
        back.name = "back";
        settings = &h.scene->create("settings").add<Global_settings>();

        platform::Game_object& match_object = h.scene->create("match");
        match_object.set_active(false);
        match = &match_object.add<Match>();
        test::give_match_parts(*h.scene, *match);
        match->dpi = 100.0f;
        match->tuning.stick_radius_inch = 0.5f;
        match->ghost_layer = ghost_layer;
        match->swing_chef_layer = knife_layer;
        match->ball_swing = ball_swing_layer;
        match->wall_layer = wall_layer;
        match->swing_animation_layer = swing_animation_layer;
        match->wall_layer_mask = p.layer_mask("wall");
        match->ball_layer_mask = p.layer_mask("ball_swing");

        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        input = &h.scene->create("input").add<Player_input>();
        input->match = match;
        input->touch_feed = &fingers;
        match->input = input;

        Figure_config config;
        config.name = "bob";
        config.hands = true;
        config.layer = player_layer;
        config.sprites.front = {Sprite_list{{&front}}, Sprite_list{{&hurt}}};
        config.sprites.back = {Sprite_list{{&back}}, Sprite_list{{&hurt}}};
        character = &build_figure(*h.scene, config);
        character->wall_layer_mask = match->wall_layer_mask;
        platform::Game_object& root = character->game_object();

        platform::Game_object& reach = h.scene->create("reach", &root.transform());
        reach.layer = reach_layer;
        auto& reach_circle = reach.add<platform::Circle_collider>();
        reach_circle.set_trigger(true);
        reach_circle.set_radius(1.1f);

        platform::Game_object& racket_object =
            h.scene->create("racket", character->renderer->transform().parent());
        auto& racket_sprite = racket_object.add<platform::Sprite_renderer>();
        racket_object.transform().set_local_euler_angles({0.0f, 0.0f, 30.0f});
        racket = &racket_object.add<Racket>();
        racket->racket = &racket_sprite;

        platform::Game_object& effect = h.scene->create("swing_effect");
        platform::Game_object& area_object = h.scene->create("area", &effect.transform());
        area_object.layer = swing_animation_layer;
        area_object.transform().set_local_position({0.0f, 0.6f, 0.0f});
        auto& area_circle = area_object.add<platform::Circle_collider>();
        area_circle.set_trigger(true);
        area_circle.set_radius(0.6f);
        area = &effect.add<Swing_collider>();
        area->collider = &area_circle;

        platform::Game_object& cursor_object = h.scene->create("cursor", character->rotate);
        auto& cursor = cursor_object.add<platform::Sprite_renderer>();

        bob = &root.add<Bob>();

        bob->match = match;
        bob->character = character;
        bob->swing_collider = &reach_circle;
        bob->racket = racket;
        bob->swing_effect = &effect.transform();
        bob->cursor = &cursor;
        test::give_bob_parts(*h.scene, *bob);

        driver = &h.scene->create("driver").add<Player_driver>();
        driver->input = input;
        driver->bob = bob;
    }
    ~Bob_fixture() override { platform::Input::reset(); }

    platform::Physics& physics() { return h.engine.physics(); }

    /// Puts one finger down at the stick's centre (100, 100), then holds it toward
    /// direction, beyond the dead zone.
    void hold_stick(glm::vec2 direction) {
        if (fingers.list.empty()) {
            fingers.list.push_back({1, {100.0f, 100.0f}});
            frames(1);
        }
        fingers.list[0].position = input->stick_data.center + direction * 40.0f;
    }
    void release_stick() { fingers.list.clear(); }

    /// A static wall box centred at position.
    void wall(glm::vec2 position, glm::vec2 size) {
        platform::Game_object& o = h.scene->create("wall");
        o.layer = wall_layer;
        o.transform().set_position({position.x, position.y, 0.0f});
        o.add<platform::Box_collider>().set_size(size);
    }

    /// A collider on layer at position, to hand to the figure's contact handling.
    platform::Circle_collider& touching(int layer, glm::vec2 position) {
        platform::Game_object& o = h.scene->create("other");
        o.layer = layer;
        o.transform().set_position({position.x, position.y, 0.0f});
        auto& c = o.add<platform::Circle_collider>();
        c.set_trigger(true);
        c.set_radius(0.1f);
        return c;
    }

    glm::vec2 position() const { return glm::vec2(character->transform().position()); }
    bool state_is(const state_machine::State& s) const { return bob->state_machine.state == &s; }
    /// Faces the figure along direction at once.
    void face(glm::vec2 direction) {
        character->change_direction(direction);
        character->set_direction();
    }

    platform::Sprite front, back, hurt;
    int wall_layer = -1, ghost_layer = -1, knife_layer = -1, ball_swing_layer = -1;
    Fingers fingers;
    Global_settings* settings = nullptr;
    Match* match = nullptr;
    Player_input* input = nullptr;
    Character* character = nullptr;
    Racket* racket = nullptr;
    Swing_collider* area = nullptr;
    Bob* bob = nullptr;
    Player_driver* driver = nullptr;
};

inline void expect_vec(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace bob_test
