/*
 * Drives the arena through its rounds with no match being played. build_arena_scene puts a Match
 * on an inactive object and lets build_arena fill in its references; Arena_tour, on an active
 * object of its own, then uses that Match as its state and calls its layout operations. The
 * references must be in place before the tour's start(), which reads them at once. Arena_physics
 * moves the ball independently of the tour.
 */
#include "content/arena_scene.h"

#include <algorithm>
#include <cstdio>

#include "content/arena.h"
#include "content/scene_basics.h"
#include "match/match.h"
#include "match/difficulty_symbols.h"
#include "core/objects.h"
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
        if (!Timers::instance) return;
        // A frame that covers three ticks makes three equal steps, not one long one, and a frame
        // with no new tick makes none.
        for (int i = 0; i < Timers::instance->delta; ++i)
            platform::Engine::get().physics().step(1.0f / 60.0f);
    }
};

/// Plays the match's round changes, one a second: the round counts up on the top wall and
/// the match controller's layout generator changes the floor and the walls. After every
/// four rounds the next difficulty's symbols take over.
class Arena_tour final : public platform::Behaviour {
public:
    /// A match controller that never wakes: only its layout operations are used.
    Match* match = nullptr;
    Timer switch_timer{30};
    int difficulty = 0;

    void start() override {
        if (!match) return;
        // The clamp keeps the index within 0 to 2, because show_difficulty() uses it unchecked as
        // an index into difficulty_tiles.
        difficulty = std::clamp(Match_choice::difficulty_index, 0, Arena::difficulty_count - 1);
        match->round = 1;
        match->init_level_creator();
        show_difficulty();
        match->change_level();
        show_round();
        switch_timer.start();
    }

    void update() override {
        if (!match || !switch_timer.elapsed()) return;
        switch_timer.start();
        ++match->round;
        // With four layouts this holds at rounds 5, 9 and 13. The difficulty wraps, so 2 is
        // followed by 0.
        if ((match->round - 1) % Arena::layout_count == 0) {
            difficulty = (difficulty + 1) % Arena::difficulty_count;
            show_difficulty();
        }
        match->change_level();
        show_round();
    }

private:
    // Keeps the visible symbol set and the Match's current_difficulty_symbols on the same entry;
    // change both together.
    void show_difficulty() {
        Objects::activate_only(match->difficulty_tiles, difficulty);
        match->current_difficulty_symbols =
            match->difficulty_tiles[static_cast<std::size_t>(difficulty)];
    }
    void show_round() {
        if (!match->round_number_wall) return;
        char buffer[16];
        // Sixteen bytes hold any 32-bit int with its sign and terminator, so the length stays
        // within the buffer. A negative result from snprintf becomes an empty text.
        const int length = std::snprintf(buffer, sizeof buffer, "%d", match->round);
        match->round_number_wall->text.assign(buffer,
                                              static_cast<std::size_t>(std::max(length, 0)));
    }
};

void make_ball(platform::Scene& scene) {
    platform::Physics& physics = platform::Engine::get().physics();
    const int ball_layer = physics.add_layer("ball");
    platform::Game_object& ball = scene.create("ball");
    ball.layer = ball_layer;
    // Well inside the field, whose half size is 5.3 by 6.2, so the ball of radius 0.25 starts
    // clear of the wall colliders.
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
    platform::Game_object& controller = scene.create("layout_controller");
    // Must come before Match is added, or the controller would wake and run its own set-up.
    controller.set_active(false);
    Match& match = controller.add<Match>();
    build_arena(scene, match, basics.ui ? &basics.ui->transform() : nullptr);
    make_ball(scene);
    scene.create("tour").add<Arena_tour>().match = &match;
}

void register_arena_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(arena_scene_name, build_arena_scene);
}
