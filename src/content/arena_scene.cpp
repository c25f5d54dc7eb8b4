#include "content/arena_scene.h"

#include <algorithm>
#include <cstdio>

#include "content/arena.h"
#include "content/scene_basics.h"
#include "core/timer.h"
#include "core/timers.h"
#include "platform/canvas.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"

namespace {

/// Steps the physics world once per tick of the frame clock, as the match does.
class Arena_physics final : public platform::Behaviour {
public:
    void update() override {
        if (!Timers::ins) return;
        for (int i = 0; i < Timers::ins->delta; ++i)
            platform::Engine::get().physics().step(1.0f / 60.0f);
    }
};

/// Walks through the layouts, one a second, and through the difficulties, one per pass.
class Arena_tour final : public platform::Behaviour {
public:
    Arena arena;
    Timer switch_timer{30};
    int layout = 0;
    int difficulty = 0;
    int round = 1;

    void start() override {
        arena.show_layout(layout, difficulty);
        switch_timer.start();
    }

    void update() override {
        if (!switch_timer.elapsed()) return;
        switch_timer.start();
        layout = (layout + 1) % Arena::layout_count;
        if (layout == 0) difficulty = (difficulty + 1) % Arena::difficulty_count;
        ++round;
        arena.show_layout(layout, difficulty);
        if (!arena.round_number_wall) return;
        char buffer[16];
        const int length = std::snprintf(buffer, sizeof buffer, "%d", round);
        arena.round_number_wall->text.assign(buffer, static_cast<std::size_t>(std::max(length, 0)));
    }
};

void make_ball(platform::Scene& scene) {
    platform::Physics& physics = platform::Engine::get().physics();
    const int ball_layer = physics.add_layer("ball");
    platform::Game_object& ball = scene.create("ball");
    ball.layer = ball_layer;
    ball.transform().set_position({-1.0f, -2.0f, 0.0f});
    auto& picture = ball.add<platform::Sprite_renderer>();
    picture.sprite = platform::Engine::get().renderer().atlas().find("ball");
    picture.sorting_layer = platform::Sorting_layer::characters;
    auto& body = ball.add<platform::Rigid_body>();
    body.set_bullet(true);
    body.set_velocity({4.1f, 6.3f});
    ball.add<platform::Circle_collider>().set_radius(0.25f);
}

}  // namespace

void build_arena_scene(platform::Scene& scene) {
    Scene_basics basics = add_scene_basics(scene);
    scene.create("physics").add<Arena_physics>();
    Arena arena = make_arena(scene, basics.ui ? &basics.ui->transform() : nullptr);
    make_ball(scene);
    scene.create("tour").add<Arena_tour>().arena = std::move(arena);
}

void register_arena_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(arena_scene_name, build_arena_scene);
}
