#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/figures_scene.h"
#include "core/clock_fixture.h"
#include "effects/figure_sprite_sets.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "player/character.h"

namespace character_test {

/// One figure built the way the game builds them (diameter 1, feet box 1 × 0.25), standing
/// at the origin, with stand-in pictures "front" and "back" and two hands, and a wall layer
/// for dashes.
class Character_fixture : public test::Clock_fixture {
protected:
    Character_fixture() {
        front.name = "front";
        back.name = "back";
        wall_layer = physics().add_layer("wall");
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        Figure_config config;
        config.name = "bob";
        config.hands = true;
        config.sprites.front = {Sprite_list{{&front}}};
        config.sprites.back = {Sprite_list{{&back}}};
        character = &build_figure(*h.scene, config);
        character->wall_layer_mask = physics().layer_mask("wall");
    }

    platform::Physics& physics() { return h.engine.physics(); }

    /// A static wall box centred at position.
    void wall(glm::vec2 position, glm::vec2 size, int layer = -1) {
        platform::Game_object& o = h.scene->create("wall");
        o.layer = layer < 0 ? wall_layer : layer;
        o.transform().set_position({position.x, position.y, 0.0f});
        o.add<platform::Box_collider>().set_size(size);
    }

    /// The lean pivot's z angle in (−180, 180].
    float lean() const {
        return platform::math::delta_angle(
            0.0f, character->renderer->transform().parent()->local_euler_angles().z);
    }
    bool mirrored() const {
        return std::abs(character->renderer->transform().local_euler_angles().y - 180.0f) < 1e-3f;
    }
    std::string shown() const {
        return character->renderer->sprite ? character->renderer->sprite->name : "none";
    }
    glm::vec2 position() const { return glm::vec2(character->transform().position()); }

    /// Lets the facing lock run out (4 authored frames are 8 drawn ones at 60 fps).
    void unlock() { frames(8); }

    platform::Sprite front, back;
    int wall_layer = -1;
    Character* character = nullptr;
};

}  // namespace character_test
