#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/figures_scene.h"
#include "core/clock_fixture.h"
#include "core/freeze_data.h"
#include "effects/figure_sprite_sets.h"
#include "match/match.h"
#include "opponents/chef.h"
#include "opponents/ghost.h"
#include "opponents/ghost_kind.h"
#include "platform/circle_collider.h"
#include "platform/collision.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/racket.h"
#include "opponents/swing_trigger.h"
#include "support/match_parts.h"

namespace opponents_test {

/// Runs the match controller's share of the ghosts' frame, in its order: hunting flags,
/// heading ranges, the live ghosts and the dying ones (each list from its end), the physics
/// steps of the frame unless frozen, then the freeze frames.
class Ghost_driver final : public platform::Behaviour {
public:
    Match* match = nullptr;
    /// When set, this ghost hunts every frame (the controller's choice, made by the test).
    Ghost* hunter = nullptr;
    /// Runs where the physics reports of the frame arrive: after the steps, before the
    /// freeze frames. Cleared after one use.
    std::function<void()> contact;

    void update() override {
        for (Ghost* g : match->ghost_list)
            g->hunt = g == hunter;
        for (std::size_t i = match->ghost_list.size(); i-- > 0;)
            match->ghost_list[i]->angel_range = match->ghost_list[i]->check_walls();
        for (std::size_t i = match->ghost_list.size(); i-- > 0;)
            if (i < match->ghost_list.size()) match->ghost_list[i]->do_update();
        for (std::size_t i = match->dead_ghosts.size(); i-- > 0;)
            if (i < match->dead_ghosts.size()) match->dead_ghosts[i]->do_update();
        if (Timers::instance && !Timers::instance->frozen)
            for (int i = 0; i < Timers::instance->delta; ++i)
                platform::Engine::get().physics().step(1.0f / 60.0f);
        if (contact) {
            auto report = std::move(contact);
            contact = nullptr;
            report();
        }
        match->freeze_data.update(false);
    }
};

/// A match controller (not running its own frame) with the starting tuning, an arena field
/// of 10.6 × 12.4 around the origin, ghosts built like the game's templates, and a driver
/// that advances them. One engine frame is one authored frame (1/30 s, two ticks).
class Opponents_fixture : public test::Clock_fixture {
protected:
    Opponents_fixture() {
        look[0].name = "normal";
        look[1].name = "hurt";
        look[2].name = "dead";
        platform::Physics& physics = h.engine.physics();
        ball_layer = physics.add_layer("ball");
        ghost_layer = physics.add_layer("ghost");
        wall_layer = physics.add_layer("wall");
        reach_layer = physics.add_layer("chef_reach");
        player_layer = physics.add_layer("player");
        physics.set_layer_collision(ghost_layer, ghost_layer, false);
        // The chef's reach zone meets only the player.
        for (int layer : {ball_layer, ghost_layer, wall_layer, reach_layer, 0})
            physics.set_layer_collision(reach_layer, layer, false);

        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        // Inactive, so its own set-up and frame never run: the tests drive the ghosts.
        platform::Game_object& match_object = h.scene->create("match");
        match_object.set_active(false);
        match = &match_object.add<Match>();
        test::give_match_parts(*h.scene, *match);
        match->ball_layer = ball_layer;
        match->ghost_layer = ghost_layer;
        match->wall_layer = wall_layer;
        match->wall_layer_mask = physics.layer_mask("wall");
        match->ghost_list.reserve(16);
        match->dead_ghosts.reserve(16);

        driver = &h.scene->create("driver").add<Ghost_driver>();
        driver->match = match;
        ball = &h.scene->create("ball");
        ball->layer = ball_layer;
        // Stands in as the other party of reported ball contacts; out of the world itself.
        ball_collider = &ball->add<platform::Circle_collider>();
        ball_collider->set_enabled(false);

        Ghost::ghost_pools.clear();
    }

    ~Opponents_fixture() override {
        Ghost::ghost_pools.clear();
        platform::Time::time_scale = 1.0f;
    }

    /// Advances authored frames.
    void step(int count = 1) { frames(count, 1.0 / 30.0); }

    /// A ghost of the given kind, built the way the game's templates are: a figure with a
    /// solid body, a floor hole and a shadow; the big ghost carries a chef with a knife, a
    /// reach zone and a hit area. Built inactive, as pool copies are.
    Ghost& build_ghost(platform::Scene& scene, int type) {
        const Ghost_kind kind = Ghost_kind::of_type(type);
        Figure_config config;
        config.name = "ghost_" + std::string(kind.sprite_kind);
        config.diameter = kind.diameter;
        config.layer = ghost_layer;
        config.sprites.front = {Sprite_list{{&look[0]}}, Sprite_list{{&look[1]}},
                                Sprite_list{{&look[2]}}};
        config.sprites.back = config.sprites.front;
        Character& character = build_figure(scene, config);
        character.wall_layer_mask = match->wall_layer_mask;
        character.body->set_trigger(false);
        platform::Game_object& root = character.game_object();

        platform::Game_object& hole = scene.create("hole", &root.transform());
        hole.add<platform::Sprite_renderer>();
        auto& mask = hole.add<platform::Sprite_mask>();
        hole.set_active(false);
        platform::Transform* shadow = nullptr;
        for (platform::Transform* child : root.transform().children())
            if (child->game_object().name == "shadow") shadow = child;

        Ghost& ghost = root.add<Ghost>();

        ghost.match = match;
        ghost.character = &character;
        ghost.display = character.display;
        ghost.hole = &mask;
        ghost.shadow_sprite = shadow;
        test::give_ghost_parts(scene, ghost);
        kind.apply(ghost);

        if (type == Ghost::big_type) {
            Chef& chef = root.add<Chef>();
            chef.match = match;
            chef.ghost = &ghost;
            chef.animation.keyframe_times = {4, 6};
            platform::Game_object& knife = scene.create("knife", character.display);
            auto& knife_racket = knife.add<Racket>();
            platform::Game_object& blade = scene.create("blade", &knife.transform());
            knife_racket.racket = &blade.add<platform::Sprite_renderer>();
            blade.transform().set_local_euler_angles({0.0f, 0.0f, 30.0f});
            chef.racket = &knife_racket;
            platform::Game_object& reach = scene.create("reach", &root.transform());
            reach.layer = reach_layer;
            auto& zone = reach.add<platform::Circle_collider>();
            zone.set_trigger(true);
            zone.set_radius(1.6f);
            reach.add<Swing_trigger>().cheff = &chef;
            chef.trigger = &reach.transform();
            chef.swing_collider = &scene.create("hit_area", &root.transform()).transform();
            chef.knife_swing = &scene.create("swing_effect").transform();
        }
        root.set_active(false);
        return ghost;
    }

    /// Fills the four pools (one copy each unless given) and returns nothing; ghosts then
    /// come from take().
    void fill_pools(int copies = 1) {
        Ghost::ghost_pools.clear();
        Ghost::ghost_pools.resize(4);
        for (int type = 0; type < 4; ++type) {
            Pool<Ghost>& pool = Ghost::ghost_pools[static_cast<std::size_t>(type)];
            pool.reset = Ghost::reset;
            pool.fill(platform::Prefab<Ghost>([this, type](platform::Scene& scene) -> Ghost& {
                          return build_ghost(scene, type);
                      }),
                      copies, h.scene);
        }
    }

    /// Takes a ghost of a kind from its pool and makes it live, as the spawner does.
    Ghost& take(int type) {
        if (Ghost::ghost_pools.empty()) fill_pools();
        Ghost* ghost = Ghost::ghost_pools[static_cast<std::size_t>(type)].activate();
        match->ghost_list.push_back(ghost);
        return *ghost;
    }

    /// A ghost that has finished rising and floats at position, heading along facing.
    Ghost& floating(int type, glm::vec2 position, glm::vec2 facing = {1.0f, 0.0f}) {
        Ghost& ghost = take(type);
        step(appear_frames(ghost) + 1);
        place(ghost, position, facing);
        return ghost;
    }

    static int appear_frames(const Ghost& ghost) {
        int total = 0;
        for (int i = 0; i < 2; ++i)
            total += ghost.animation.keyframe_times[static_cast<std::size_t>(i)];
        return total;
    }

    /// Moves a ghost, turns it and stops it.
    static void place(Ghost& ghost, glm::vec2 position, glm::vec2 facing = {1.0f, 0.0f}) {
        ghost.transform().set_position({position.x, position.y, 0.0f});
        ghost.character->change_direction(facing);
        ghost.character->rigid_body->set_velocity(glm::vec2(0.0f));
    }

    /// A ball contact as the physics engine reports it to the ghost.
    platform::Collision ball_contact(const Ghost& ghost, glm::vec2 point, int layer = -1) {
        ball->layer = layer < 0 ? ball_layer : layer;
        platform::Collision c;
        c.collider = ball_collider;
        c.own_collider = ghost.character->body;
        c.contact_count = 1;
        c.contacts[0].point = point;
        c.contacts[0].normal = platform::math::normalized(
            glm::vec2(ghost.character->body->transform().position()) - point);
        return c;
    }

    static glm::vec2 heading(const Ghost& ghost) {
        return glm::vec2(ghost.character->rotate->up());
    }
    static glm::vec2 position(const Ghost& ghost) {
        return glm::vec2(ghost.transform().position());
    }
    static int sprite_set(const Ghost& ghost) { return ghost.character->sprites->current_index; }
    bool live(const Ghost* ghost) const {
        return std::find(match->ghost_list.begin(), match->ghost_list.end(), ghost) !=
               match->ghost_list.end();
    }
    bool dying(const Ghost* ghost) const {
        return std::find(match->dead_ghosts.begin(), match->dead_ghosts.end(), ghost) !=
               match->dead_ghosts.end();
    }

    /// The player's figure, standing at position, reachable as the match's bob.
    Character& player(glm::vec2 at) {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        Figure_config config;
        config.name = "bob";
        config.position = at;
        config.layer = player_layer;
        Character& figure = build_figure(*h.scene, config);
        platform::Game_object& bob_object = h.scene->create("bob_driver");
        bob_object.set_active(false);
        Bob& bob = bob_object.add<Bob>();
        bob.match = match;
        bob.character = &figure;
        match->bob = &bob;
        return figure;
    }

    platform::Sprite look[3];
    int ball_layer = -1;
    int ghost_layer = -1;
    int wall_layer = -1;
    int reach_layer = -1;
    int player_layer = -1;
    Match* match = nullptr;
    Ghost_driver* driver = nullptr;
    platform::Game_object* ball = nullptr;
    platform::Circle_collider* ball_collider = nullptr;
};

}  // namespace opponents_test
