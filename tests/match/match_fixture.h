#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "content/figures_scene.h"
#include "content/tuning.h"
#include "core/timers.h"
#include "effects/sprite_swap.h"
#include "frontend/button_state.h"
#include "frontend/message_window.h"
#include "match/ball_reserve_display.h"
#include "opponents/arena_marker_tiles.h"
#include "match/match.h"
#include "match/difficulty_symbols.h"
#include "match/ball_reserve_icon.h"
#include "effects/pop_in_out.h"
#include "opponents/ghost.h"
#include "opponents/power_up.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/circle_collider.h"
#include "platform/rigid_body.h"
#include "player/character.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/time.h"
#include "progression/records.h"
#include "support/harness.h"
#include "support/match_parts.h"

namespace match_test {

using platform::Game_object;

/// A small match: the frame clock, a camera and a match controller with the shipped match
/// tuning, its strike marks, reserve display, four arena layouts with two wall segments, a
/// stand-in ball (its settings and sprites only; it does not fly) and ghost recipes. Of what
/// a test does not build, the parts the controller requires get stand-ins when it wakes
/// (support/match_parts.h); the others stay unset. One frame is one authored frame (1/30 s,
/// two ticks).
class Match_fixture : public ::testing::Test {
protected:
    static constexpr double frame_seconds = 1.0 / 30.0;

    explicit Match_fixture(std::uint32_t seed = 7) : h({}, seed) {
        platform::Physics& physics = h.engine.physics();
        for (const char* layer :
             {"ball", "ghost", "ghost_easy", "wall", "ball_swing", "swing_chef", "swing_anim"})
            physics.add_layer(layer);
        clock = &h.scene->create("clock").add<Timers>();
        camera = &h.scene->create("camera").add<platform::Camera>();
        camera->transform().set_position({0.0f, -1.91f, -10.0f});

        Game_object& o = h.scene->create("match");
        o.set_active(false);
        match = &o.add<Match>();
        match->layers = {physics.layer_index("ball"),       physics.layer_index("ghost"),
                         physics.layer_index("ghost_easy"), physics.layer_index("wall"),
                         physics.layer_index("ball_swing"), physics.layer_index("swing_chef"),
                         physics.layer_index("swing_anim")};
        Tuning tuning;
        std::string error;
        EXPECT_TRUE(read_tuning(platform::assets_dir() + "/tuning.toml", tuning, error)) << error;
        match->tuning = tuning.match;
    }

    ~Match_fixture() override {
        Match_choice::difficulty_index = 0;
        Match_choice::is_tutorial = false;
        Ghost::ghost_pools.clear();
        Records::reset_for_tests();
        platform::Time::time_scale = 1.0f;
    }

    /// The six strike marks under one row, the ball-losing mark and the reserve display.
    void build_displays() {
        Game_object& row = h.scene->create("x_row");
        row.transform().rect.anchored_position = {120.0f, -80.0f};
        for (int i = 0; i < 6; ++i) {
            Game_object& mark = h.scene->create("x" + std::to_string(i), &row.transform());
            mark.add<platform::Text>().text = "X";
            match->x_display.push_back(&mark.add<Pop_in_out>());
            mark.set_active(false);
        }
        Game_object& minus = h.scene->create("minus_full");
        minus.add<platform::Text>();
        match->minus_full = &minus.add<Pop_in_out>();
        minus.set_active(false);

        Game_object& display = h.scene->create("ball_display");
        Ball_reserve_display& balls = display.add<Ball_reserve_display>();
        balls.match = match;
        for (int i = 0; i < 8; ++i) {
            Game_object& icon = h.scene->create("icon", &display.transform());
            Ball_reserve_icon& one = icon.add<Ball_reserve_icon>();
            one.half = &h.scene->create("half", &icon.transform()).add<platform::Image>();
            one.full = &h.scene->create("full", &icon.transform()).add<platform::Image>();
            balls.ball_display.push_back(&one);
        }
        match->ball_display = &balls;
    }

    /// A ball that never wakes: its settings, its sprites, its body, its marker and its container.
    void build_ball() {
        Game_object& o = h.scene->create("ball");
        o.set_active(false);
        ball = &o.add<Ball>();
        ball->match = match;
        ball->settings = &settings;
        ball->renderer = &h.scene->create("ball_sprite").add<platform::Sprite_renderer>();
        ball->shadow = &h.scene->create("ball_shadow").add<platform::Sprite_renderer>();
        ball->real = &ball->renderer->transform();
        ball->ball_container = &h.scene->create("ball_container").transform();
        ball->body = &o.add<platform::Rigid_body>();
        ball->pointer = &h.scene->create("ball_pointer").transform();
        match->ball = ball;
    }

    /// Four floors, four marker sets of two tiles, symbols for each difficulty and two wall
    /// segments with four pictures each.
    void build_arena() {
        for (int layout = 0; layout < 4; ++layout) {
            match->tiles_grid.push_back(
                &h.scene->create("floor" + std::to_string(layout)).transform());
            Game_object& markers = h.scene->create("markers" + std::to_string(layout));
            Arena_marker_tiles& tiles = markers.add<Arena_marker_tiles>();
            for (int i = 0; i < 2; ++i) {
                Game_object& tile = h.scene->create("tile", &markers.transform());
                tile.transform().set_position(
                    {static_cast<float>(layout), static_cast<float>(i), 0.0f});
                tiles.tiles.push_back(&tile.transform());
            }
            match->difficulty_tile_backgrounds.push_back(&tiles);
        }
        for (int d = 0; d < 3; ++d) {
            Difficulty_symbols& symbols = h.scene->create("symbols").add<Difficulty_symbols>();
            for (int i = 0; i < 2; ++i)
                symbols.list.push_back(
                    &h.scene->create("symbol", &symbols.transform()).transform());
            match->difficulty_tiles.push_back(&symbols);
        }
        for (int w = 0; w < 2; ++w) {
            Game_object& wall = h.scene->create("wall" + std::to_string(w));
            wall.add<platform::Sprite_renderer>();
            Sprite_swap& sprites = wall.add<Sprite_swap>();
            for (platform::Sprite& s : wall_pictures)
                sprites.sprites.push_back(&s);
            match->wall_sprites.push_back(&sprites);
        }
    }

    /// Recipes for the four ghost kinds: plain figures on the "ghost" layer.
    void build_ghost_prefabs() {
        Match* owner = match;
        for (int kind = 0; kind < 4; ++kind)
            match->ghost_prefabs[static_cast<std::size_t>(kind)] =
                platform::Prefab<Ghost>([kind, owner](platform::Scene& scene) -> Ghost& {
                    Figure_config config;
                    config.name = "ghost" + std::to_string(kind);
                    config.diameter = kind == Ghost::big_type ? 2.0f : 1.0f;
                    Character& character = build_figure(scene, config);
                    Ghost& g = character.game_object().add<Ghost>();
                    g.match = owner;
                    g.character = &character;
                    g.type = kind;
                    g.max_hit_points = kind == Ghost::big_type ? 5 : 1;
                    test::give_ghost_parts(scene, g);
                    return g;
                });
    }

    /// Wakes the controller: its set-up runs, with stand-ins for the parts not built.
    void start_match() {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        test::give_match_parts(*h.scene, *match);
        match->game_object().set_active(true);
    }

    void frames(int count) { h.frames(count, frame_seconds); }

    /// Runs frames until the round flow is in state (at most limit frames); false if not.
    bool run_until(const state_machine::State& state, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (match->state_machine.last_state == &state) return true;
            frames(1);
        }
        return match->state_machine.last_state == &state;
    }

    std::vector<int> live_kinds() const {
        std::vector<int> kinds;
        for (const Ghost* g : match->ghost_list)
            kinds.push_back(g->type);
        return kinds;
    }

    test::Harness h;
    Timers* clock = nullptr;
    platform::Camera* camera = nullptr;
    Match* match = nullptr;
    Ball* ball = nullptr;
    Ball_settings settings;
    std::array<platform::Sprite, 4> wall_pictures{};
};

}  // namespace match_test
