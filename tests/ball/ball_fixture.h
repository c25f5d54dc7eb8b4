#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_hit.h"
#include "ball/ball_settings.h"
#include "ball/ball_sound.h"
#include "ball/racket_sound.h"
#include "core/freeze_data.h"
#include "core/timers.h"
#include "ball/ball_trail.h"
#include "match/match.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/collision.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/sprite_renderer.h"
#include "support/harness.h"
#include "support/match_parts.h"

namespace ball_test {

using platform::Game_object;

/// Steps the ball the way the match controller does, in its per-frame order: the ball's
/// step, the physics steps of the frame with the velocity read back, the trail, then the
/// freeze frames.
class Match_driver final : public platform::Behaviour {
public:
    Ball* ball = nullptr;
    Match* match = nullptr;
    /// Clear the strikes every frame, so a long flight never loses the ball.
    bool keep_strikes = false;

    void update() override {
        ball->do_update();
        if (!Timers::instance->frozen) {
            for (int i = 0; i < Timers::instance->delta; ++i)
                platform::Engine::get().physics().step(1.0f / 60.0f);
            ball->set_velocity(ball->body->velocity());
        }
        if (match->ball_trail) {
            match->ball_trail->add_point(ball->last_position, match->calculate_ball_color_index(),
                                         ball->trail_factors());
            match->ball_trail->do_update();
        }
        // Stand-in for the motion-blur step, which keeps the last positions.
        ball->last_position = glm::vec2(ball->real->position());
        ball->last_shadow_pos = glm::vec2(ball->transform().position());
        if (keep_strikes) match->wall_hits = 0;
        match->freeze_data.update(false);
    }
};

/// A walled arena 10.6 × 12.4 around the origin with a ball in it, the frame clock and a
/// match controller holding the tuning. The controller's object stays inactive (its set-up
/// is not under test); each object is handed it. One frame is one authored frame
/// (1/30 s, two ticks), as on a 30 fps phone.
class Ball_world : public ::testing::Test {
protected:
    static constexpr double frame_seconds = 1.0 / 30.0;
    static constexpr float half_width = 5.3f;
    static constexpr float half_height = 6.2f;

    Ball_world() {
        platform::Physics& physics = h.engine.physics();
        wall_layer = physics.add_layer("wall");
        ball_layer = physics.add_layer("ball");
        ghost_layer = physics.add_layer("ghost");
        ghost_easy_layer = physics.add_layer("ghost_easy");
        swing_layer = physics.add_layer("ball_swing");
        swing_animation_layer = physics.add_layer("swing_anim");
        // The ball's own collider (default layer) meets walls only, its ghost collider
        // ("ball") ghosts only: every contact reaches the ball once.
        for (int layer : {ghost_layer, ghost_easy_layer, swing_layer, swing_animation_layer})
            physics.set_layer_collision(0, layer, false);
        physics.set_layer_collision(ball_layer, wall_layer, false);
        physics.set_layer_collision(ball_layer, swing_layer, false);
        physics.set_layer_collision(ball_layer, 0, false);
        physics.set_layer_collision(ball_layer, ball_layer, false);

        clock = &h.scene->create("clock").add<Timers>();
        Ball_sound::pool = Pool<Ball_sound>();
        Ball_hit::pool = Pool<Ball_hit>();
        Racket_sound::pool = Pool<Racket_sound>();

        build_walls();
        build_match();
        build_ball();
        driver = &h.scene->create("driver").add<Match_driver>();
        driver->ball = ball;
        driver->match = match;
    }

    ~Ball_world() override {
        Match_choice::difficulty_index = 0;
        Match_choice::is_tutorial = false;
        Ball_sound::pool = Pool<Ball_sound>();
        Ball_hit::pool = Pool<Ball_hit>();
        Racket_sound::pool = Pool<Racket_sound>();
        platform::Engine::get().physics().queries_hit_triggers = true;
    }

    void build_walls() {
        const float t = 0.6f;
        wall({0.0f, half_height + t * 0.5f}, {2 * half_width + 2 * t, t});
        wall({0.0f, -half_height - t * 0.5f}, {2 * half_width + 2 * t, t});
        wall({half_width + t * 0.5f, 0.0f}, {t, 2 * half_height});
        wall({-half_width - t * 0.5f, 0.0f}, {t, 2 * half_height});
    }

    platform::Box_collider& wall(glm::vec2 position, glm::vec2 size) {
        Game_object& o = h.scene->create("wall");
        o.layer = wall_layer;
        o.transform().set_position(glm::vec3(position, 0.0f));
        auto& box = o.add<platform::Box_collider>();
        box.set_size(size);
        walls.push_back(&box);
        return box;
    }

    void build_match() {
        Game_object& o = h.scene->create("match");
        o.set_active(false);
        match = &o.add<Match>();
        test::give_match_parts(*h.scene, *match);
        match->wall_layer = wall_layer;
        match->ball_layer = ball_layer;
        match->ghost_layer = ghost_layer;
        match->ghost_easy_layer = ghost_easy_layer;
        match->ball_swing = swing_layer;
        match->swing_animation_layer = swing_animation_layer;
        match->wall_layer_mask = platform::Physics::mask_of(wall_layer);
        match->ball_layer_mask = platform::Physics::mask_of(swing_layer);
        match->tuning.ball_colors = {
            {1, 1, 1, 1}, {1, 0.8f, 0.4f, 1}, {1, 0.6f, 0.1f, 1}, {1, 0.1f, 0.2f, 1}};
    }

    Game_object& child(const char* name, Game_object& parent) {
        return h.scene->create(name, &parent.transform());
    }

    void build_ball() {
        Game_object& container = h.scene->create("ball_container");
        container.set_active(false);  // served by the ball timer
        Game_object& o = child("ball", container);
        auto& body = o.add<platform::Rigid_body>();
        body.set_bullet(true);
        o.add<platform::Circle_collider>();

        Game_object& real = child("real", o);
        Game_object& sprite = child("sprite", real);
        Game_object& ghost_part = child("ghost_collider", o);
        ghost_part.layer = ball_layer;
        Game_object& swing_part = child("swing_trigger", o);
        swing_part.layer = swing_layer;
        Game_object& shadow = child("shadow", o);
        Game_object& squash = child("squash", o);
        Game_object& start = child("ball_start", o);
        Game_object& start_shadow = child("start_shadow", o);
        Game_object& pointer = child("pointer", o);
        Game_object& arrows = h.scene->create("arrows");
        Game_object& arrow = child("arrow", arrows);
        Game_object& arrow2 = child("arrow2", arrows);
        Game_object& head = child("arrow_head", arrows);
        Game_object& debug_in = h.scene->create("debug_in");

        ball = &o.add<Ball>();

        ball->match = match;
        ball->body = &body;
        ball->real = &real.transform();
        ball->renderer = &sprite.add<platform::Sprite_renderer>();
        ball->ghost_collider = &ghost_part.add<platform::Circle_collider>();
        ball->swing_trigger = &swing_part.add<platform::Circle_collider>();
        ball->swing_trigger->set_trigger(true);
        ball->shadow = &shadow.add<platform::Sprite_renderer>();
        ball->ball_squash = &squash.add<platform::Sprite_renderer>();
        ball->ball_start = &start.transform();
        ball->ball_start_sprite = &start.add<platform::Sprite_renderer>();
        ball->start_shadow = &start_shadow.transform();
        start_shadow.add<platform::Sprite_renderer>();
        ball->pointer = &pointer.transform();
        ball->arrow = &arrow.add<platform::Sprite_renderer>();
        ball->arrow->size = {0.3f, 1.0f};
        ball->arrow2 = &arrow2.add<platform::Sprite_renderer>();
        ball->arrow_head = &head.add<platform::Sprite_renderer>();
        ball->ball_container = &container.transform();
        ball->debug_in = &debug_in.transform();
        ball->normal_settings = &settings;
        match->ball = ball;
    }

    /// Serves the ball after a few frames of play (a timer started with progress needs a
    /// clock that has run that long) and lets it wait one frame, in which it starts.
    void serve() {
        match->ball_timer.start(serve_frames);
        frames(serve_frames + 1);
    }
    static constexpr int serve_frames = 10;

    /// Serves the ball, then hits it along direction so it is in play.
    void serve_and_hit(glm::vec2 direction) {
        serve();
        ball->do_ball_hit(direction);
    }

    void frames(int count) { h.frames(count, frame_seconds); }

    /// Fills the bounce-sound pool with quiet copies; returns the clip they play.
    void fill_sound_pool(int count) {
        Ball_sound::pool.fill(
            platform::Prefab<Ball_sound>([](platform::Scene& scene) -> Ball_sound& {
                Game_object& o = scene.create("ball_sound");
                auto& sound = o.add<Ball_sound>();
                sound.source = &o.add<platform::Audio_source>();
                sound.player = &o.add<Sound_player>();
                sound.player->audio = sound.source;
                auto& dust = o.add<platform::Particle_system>();
                dust.play_on_awake = false;
                dust.start_lifetime = 0.1f;
                sound.dust = &dust;
                return sound;
            }),
            count, h.scene);
    }

    void fill_hit_pool(int count) {
        Ball_hit::pool.fill(
            platform::Prefab<Ball_hit>([](platform::Scene& scene) -> Ball_hit& {
                Game_object& o = scene.create("ball_hit");
                auto& hit = o.add<Ball_hit>();
                auto system = [&](const char* name) -> platform::Particle_system& {
                    auto& particles =
                        scene.create(name, &o.transform()).add<platform::Particle_system>();
                    particles.play_on_awake = false;
                    particles.start_lifetime = 0.2f;
                    return particles;
                };
                hit.system = &system("system");
                hit.stars = &system("stars");
                return hit;
            }),
            count, h.scene);
    }

    /// A collision report as the ball would receive it from other.
    static platform::Collision contact(platform::Collider& other, glm::vec2 point,
                                       glm::vec2 normal) {
        platform::Collision c;
        c.collider = &other;
        c.rigid_body = other.rigid_body();
        c.contact_count = 1;
        c.contacts[0].point = point;
        c.contacts[0].normal = normal;
        c.contacts[0].collider = &other;
        return c;
    }

    bool in_play() const { return ball->ghost_collider->game_object().active_self(); }
    glm::vec2 ball_position() const { return glm::vec2(ball->transform().position()); }

    test::Harness h;
    Timers* clock = nullptr;
    Match* match = nullptr;
    Ball* ball = nullptr;
    Match_driver* driver = nullptr;
    Ball_settings settings;
    std::vector<platform::Box_collider*> walls;
    int wall_layer = -1, ball_layer = -1, ghost_layer = -1, ghost_easy_layer = -1;
    int swing_layer = -1, swing_animation_layer = -1;
};

}  // namespace ball_test
