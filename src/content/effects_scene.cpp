/*
 * Builds two reusable effect objects, a hit burst and a floor puff, and a demo scene that plays
 * them beside plain particle fans. The scene builder sets up the clock, gives both effect builders
 * to the pool filler as prefabs, then lays out the figures and stores pointers to them in the demo
 * behaviour. That behaviour's update moves the runner and the bouncing ball and polls countdown
 * timers; an elapsed timer fires its effect and is started again, which makes the loop. Touches
 * and puffs go through static spawn calls, while the spark and dust systems belong to the scene
 * and are passed in to emit.
 */
#include "content/effects_scene.h"

#include <cmath>
#include <initializer_list>

#include "core/transforms.h"
#include "core/vectors.h"
#include "content/pool_filler.h"
#include "core/timer.h"
#include "core/timers.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/flip_book.h"
#include "effects/sort_by_height.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/particle_system.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace {

using platform::Game_object;
using platform::Particle_system;
using platform::Sorting_layer;
using platform::Sprite_renderer;

// Asks the engine on each call and keeps nothing, so the engine's renderer has to exist before a
// builder here runs.
const platform::Sprite_atlas& atlas() {
    return platform::Engine::get().renderer().atlas();
}

/// Colour from a #rrggbb value.
glm::vec4 rgb(unsigned hex, float alpha = 1.0f) {
    // Shifts out one byte per channel and maps 0..255 to 0..1: 0xf8961e gives 248, 150 and 30, so
    // about 0.97, 0.59 and 0.12.
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            alpha};
}

/// Fully opaque for most of its life, then fading out.
platform::Color_gradient fade_out(glm::vec4 color, float hold = 0.6f) {
    // The last key keeps the colour and drops just the alpha, so particles fade without darkening.
    // hold has to lie between 0 and 1 to keep the keys in order; at 0.6 the fade takes up the last
    // 40% of the life.
    return {{0.0f, color}, {hold, color}, {1.0f, glm::vec4(glm::vec3(color), 0.0f)}};
}

/// A burst system: emits only when asked, keeps its particles in the world.
Particle_system& burst_system(Game_object& o, const char* sprite, float size, float lifetime,
                              float drag, Sorting_layer layer) {
    auto& particles = o.add<Particle_system>();
    particles.sprite = atlas().find(sprite);
    particles.start_size = size;
    particles.start_lifetime = lifetime;
    particles.drag = drag;
    // Together with the zero emission rate this keeps the system silent until an effect asks it
    // for particles.
    particles.play_on_awake = false;
    particles.emission_rate = 0.0f;
    // Particles already in flight stay where they are when the object carrying the system moves or
    // turns.
    particles.world_space = true;
    particles.sorting_layer = layer;
    return particles;
}

/// The bursts' systems sit among the figures, in front of those at the anchor's height.
constexpr int burst_order_add = 10;

// Draw order follows the anchor's height and not the burst's own, so a burst up at body level
// still sorts by a point on the floor.
void sort_by(Game_object& o, Particle_system& particles, platform::Transform& anchor) {
    auto& sort = o.add<Sort_by_height>();
    sort.particles = &particles;
    sort.anchor = &anchor;
    sort.order_add = burst_order_add;
}

/// A figure stand-in for the demo: a shadow and an upright sprite drawn by its height.
struct Sample_figure {
    // Both pointers refer to objects held by the scene, so the struct itself can go out of scope
    // after the set-up.
    Game_object* root = nullptr;
    Sprite_renderer* sprite = nullptr;
};

Sample_figure sample_figure(platform::Scene& scene, const char* name, const char* sprite,
                            glm::vec2 at, float lift, const char* shadow_sprite = "figure_shadow") {
    Sample_figure p;
    p.root = &scene.create(name);
    p.root->transform().set_position({at.x, at.y, 0.0f});
    auto& shadow = scene.create("shadow", &p.root->transform()).add<Sprite_renderer>();
    shadow.sprite = atlas().find(shadow_sprite);
    shadow.sorting_layer = Sorting_layer::default_;
    // Puts the shadow over the floor puffs, which share this layer, and under the demo's dust,
    // which uses 200.
    shadow.sorting_order = 100;
    Game_object& body = scene.create("sprite", &p.root->transform());
    body.transform().set_local_position({0.0f, lift, 0.0f});
    p.sprite = &body.add<Sprite_renderer>();
    p.sprite->sprite = atlas().find(sprite);
    p.sprite->sorting_layer = Sorting_layer::characters;
    auto& sort = body.add<Sort_by_height>();
    sort.renderer = p.sprite;
    // Sorting by the root, which stands on the floor, keeps a lifted or bouncing sprite from
    // changing its place in the draw order.
    sort.anchor = &p.root->transform();
    return p;
}

/// Plays the effects on a loop, each on its own beat, the way the match would call them.
class Effects_demo final : public platform::Behaviour {
public:
    // These pointers are filled in by build_effects_scene. run, touch, racket_hit and bounce
    // return early when the objects they test are unset.
    Game_object* runner = nullptr;
    Sprite_renderer* runner_sprite = nullptr;
    platform::Transform* toucher = nullptr;  // Bob's floor point
    platform::Transform* ghost = nullptr;    // the ghost's floor point
    Hit_effect* air_burst = nullptr;         // an effect placed by hand, not pooled
    platform::Transform* racket_ball = nullptr;
    Particle_system* sparks = nullptr;
    Particle_system* spark_stars = nullptr;
    platform::Transform* bounce_ball = nullptr;
    Particle_system* dust = nullptr;

    // Crossing the 3.2 units at 2.4 per second takes about 1.33 seconds, or 80 frames at 60 a
    // second.
    float run_left = -1.6f, run_right = 1.6f, run_speed = 2.4f;
    float bounce_height = 0.9f;

    void start() override {
        // The uneven first delays stagger the effects. Touch and air both repeat after 30, so
        // starting at 12 and 24 keeps them out of step.
        touch_timer.start(12);
        air_timer.start(24);
        racket_timer.start(14);
        bounce_timer.start(bounce_frames);
        puff_timer.start(puff_frames);
    }

    void update() override {
        // run reads the clock's delta through this pointer, so nothing plays until a clock exists.
        if (!Timers::instance) return;
        run();
        if (touch_timer.elapsed()) {
            touch();
            touch_timer.start(30);
        }
        if (air_timer.elapsed()) {
            if (air_burst) air_burst->single_spawn();
            air_timer.start(30);
        }
        if (racket_timer.elapsed()) {
            racket_hit();
            racket_timer.start(16);
        }
        bounce();
    }

private:
    static constexpr int puff_frames = 4;
    static constexpr int bounce_frames = 18;

    void run() {
        if (!runner) return;
        // The clock counts in sixtieths of a second: a delta of 1 moves the runner 2.4 / 60 = 0.04
        // units.
        const float dt = static_cast<float>(Timers::instance->delta) / 60.0f;
        glm::vec3 at = runner->transform().position();
        at.x += run_direction * run_speed * dt;
        if (at.x > run_right || at.x < run_left) {
            // Clamping before the turn puts the runner back on the limit. Left beyond it, a
            // shorter next step could still end outside and flip the direction again, trapping him
            // at the edge.
            at.x = std::fmin(std::fmax(at.x, run_left), run_right);
            run_direction = -run_direction;
        }
        runner->transform().set_position(at);
        if (runner_sprite) runner_sprite->flip_x = run_direction < 0.0f;
        // The direction is already updated here, so on a turn at x = 1.6 the puff lands behind the
        // new heading, at 1.6 + 0.25 = 1.85.
        if (puff_timer.elapsed()) {
            // Puffs trail behind the feet, mirrored at random so they do not repeat.
            Floor_trail::spawn(at - glm::vec3(run_direction * 0.25f, 0.0f, 0.0f),
                               platform::Random::value() > 0.5f);
            puff_timer.start(puff_frames);
        }
    }

    void touch() {
        if (!toucher || !ghost) return;
        // Half-way between Bob's middle and the ghost, anchored half-way between their feet.
        const glm::vec3 bob_middle = toucher->position() + glm::vec3(0.0f, 0.5f, 0.0f);
        const glm::vec3 ghost_middle = ghost->position() + glm::vec3(0.0f, 0.7f, 0.0f);
        // With the demo's figures the middles are (-0.75, 0.8) and (0.75, 1.0), so the burst
        // appears at (0, 0.9) while its anchor is on the floor at (0, 0.3).
        Hit_effect::spawn(Vectors::point_between(bob_middle, ghost_middle),
                          Vectors::point_between(toucher->position(), ghost->position()));
    }

    void racket_hit() {
        if (!racket_ball || !sparks) return;
        // The fan points where the ball is sent, a new direction every time.
        racket_angle += 70.0f;
        // The angle starts at 30 and has just gone up by 70, so the first hits use 100, 170 and
        // 240. Sparks and stars get the same direction and form one fan.
        const glm::vec2 direction = platform::math::direction_from_angle(racket_angle);
        Transforms::set_sprite_direction(sparks->transform(), direction);
        Transforms::set_sprite_direction(spark_stars->transform(), direction);
        Hit_effect::emit_hit_particles(100.0f, 25.0f, 50.0f, 10.0f, 14.0f, sparks, spark_stars);
    }

    void bounce() {
        if (!bounce_ball) return;
        // t runs from 0 to 1 over one bounce, and 4t(1 - t) is a parabola peaking at 1 half-way.
        // The ball thus goes from 0.15 up to 1.05 and back. It is placed before the timer check,
        // so it is down when the dust comes up.
        const float t = 1.0f - bounce_timer.normalized_time_left();
        bounce_ball->set_local_position(
            {0.0f, 0.15f + bounce_height * 4.0f * t * (1.0f - t), 0.0f});
        if (bounce_timer.elapsed()) {
            if (dust)
                Hit_effect::emit_hit_particles(135.0f, 25.0f, 50.0f, 4.0f, 5.0f, dust, nullptr);
            bounce_timer.start(bounce_frames);
        }
    }

    float run_direction = 1.0f;
    float racket_angle = 30.0f;
    Timer touch_timer;
    Timer air_timer;
    Timer racket_timer;
    Timer bounce_timer;
    Timer puff_timer;
};

}  // namespace

// sort_by_anchor picks between two ways of drawing: among the characters, ordered by the anchor's
// height, or on the effect layer without height sorting. The anchor is created and stored in both
// cases.
Hit_effect& build_hit_effect(platform::Scene& scene, bool sort_by_anchor) {
    Game_object& root = scene.create("hit_effect");
    Game_object& anchor = scene.create("anchor", &root.transform());
    const Sorting_layer layer = sort_by_anchor ? Sorting_layer::characters : Sorting_layer::effect;

    Game_object& ring = scene.create("ring", &root.transform());
    Particle_system& animation = burst_system(ring, "ring_particle", 0.46f, 0.4f, 12.0f, layer);
    animation.start_color = rgb(0xf8961e);
    // The ring opens at 60% of its size, is full at 0.3 of its life and shrinks to half: about
    // 0.28, 0.46 and 0.23 units.
    animation.size_over_lifetime = platform::Curve{{0.0f, 0.6f}, {0.3f, 1.0f}, {1.0f, 0.5f}};
    // White leaves the orange start colour as it is; the gradient adds just the fade.
    animation.color_over_lifetime = fade_out(glm::vec4(1.0f), 0.5f);

    Game_object& star = scene.create("stars", &root.transform());
    Particle_system& stars = burst_system(star, "star", 0.42f, 0.55f, 12.0f, layer);
    stars.size_over_lifetime = platform::Curve{{0.0f, 1.0f}, {0.7f, 0.85f}, {1.0f, 0.3f}};
    stars.color_over_lifetime = fade_out(glm::vec4(1.0f), 0.75f);

    if (sort_by_anchor) {
        sort_by(ring, animation, anchor.transform());
        sort_by(star, stars, anchor.transform());
    }

    auto& effect = root.add<Hit_effect>();
    effect.animation = &animation;
    effect.stars = &stars;
    effect.anchor = &anchor.transform();
    return effect;
}

Floor_trail& build_floor_trail(platform::Scene& scene) {
    Game_object& root = scene.create("floor_trail");
    auto& renderer = root.add<Sprite_renderer>();
    renderer.sorting_layer = Sorting_layer::default_;  // on the floor, under the shadows
    auto& sheet = root.add<Flip_book>();
    sheet.renderer = &renderer;
    for (const char* name :
         {"dust_puff_0", "dust_puff_1", "dust_puff_2", "dust_puff_3", "dust_puff_4"})
        sheet.sprites.push_back(atlas().find(name));
    // Four steps lead through the five sprites, 2 + 2 + 3 + 3 = 10 in total; a sprite added above
    // needs a time here too.
    sheet.animation.keyframe_times = {2, 2, 3, 3};
    auto& trail = root.add<Floor_trail>();
    trail.sheet = &sheet;
    return trail;
}

void build_effects_scene(platform::Scene& scene) {
    // Without this object Timers::instance would stay unset and the demo's update would return at
    // once.
    scene.create("clock").add<Timers>();
    scene.create("camera").add<platform::Camera>().orthographic_size = 4.6f;

    // The prefabs are set during the build, ahead of the demo's first spawn calls.
    auto& filler = scene.create("pool_filler").add<Pool_filler>();
    filler.hit_effect = platform::Prefab<Hit_effect>(
        [](platform::Scene& s) -> Hit_effect& { return build_hit_effect(s); });
    filler.floor_trail = platform::Prefab<Floor_trail>(
        [](platform::Scene& s) -> Floor_trail& { return build_floor_trail(s); });

    const platform::Sprite* tile = atlas().find("floor_tile");
    // The half-unit shift centres the six columns, from -2.5 to 2.5; the eleven rows run from -5
    // to 5, past the camera's half height of 4.6.
    for (int x = -3; x < 3; ++x)
        for (int y = -5; y <= 5; ++y) {
            auto& r = scene.create("tile").add<Sprite_renderer>();
            r.transform().set_position({x + 0.5f, static_cast<float>(y), 0.0f});
            r.sprite = tile;
            r.sorting_layer = Sorting_layer::floor;
        }

    auto& demo = scene.create("demo").add<Effects_demo>();

    // A burst hanging in the air at the top, like the ones on the chest and result screens.
    Hit_effect& air = build_hit_effect(scene, false);
    air.transform().set_position({0.0f, 2.8f, 0.0f});
    demo.air_burst = &air;

    // A ghost touching Bob: the pooled burst between them.
    Sample_figure bob = sample_figure(scene, "bob", "bob_front_0", {-0.75f, 0.3f}, 0.0f);
    bob.sprite->flip_x = false;
    Sample_figure ghost =
        sample_figure(scene, "ghost", "ghost_normal_front_1", {0.75f, 0.3f}, 0.25f);
    ghost.sprite->flip_x = true;
    demo.toucher = &bob.root->transform();
    demo.ghost = &ghost.root->transform();

    // A ball sent off by the racket: a fan of sparks with stars.
    Sample_figure racket_ball =
        sample_figure(scene, "racket_ball", "ball", {-1.1f, -1.8f}, 0.3f, "ball_shadow");
    // Hung on the lifted sprite, the fan starts at the ball and not at its shadow, and it can be
    // turned without turning the ball.
    Game_object& fan = scene.create("fan", &racket_ball.sprite->transform());
    demo.sparks = &burst_system(fan, "spark", 0.4f, 0.35f, 12.0f, Sorting_layer::effect);
    demo.sparks->start_color = rgb(0xf8961e);
    demo.sparks->color_over_lifetime = fade_out(glm::vec4(1.0f));
    demo.sparks->size_over_lifetime = platform::Curve::linear(1.0f, 0.2f);
    Game_object& fan_stars = scene.create("fan_stars", &racket_ball.sprite->transform());
    demo.spark_stars = &burst_system(fan_stars, "star", 0.3f, 0.45f, 12.0f, Sorting_layer::effect);
    demo.spark_stars->size_over_lifetime = platform::Curve::linear(1.0f, 0.3f);
    demo.spark_stars->color_over_lifetime = fade_out(glm::vec4(1.0f), 0.7f);
    demo.racket_ball = &racket_ball.sprite->transform();

    // A ball bouncing on the spot, kicking up dust at every bounce.
    Sample_figure bounce_ball =
        sample_figure(scene, "bounce_ball", "ball", {1.1f, -1.8f}, 0.3f, "ball_shadow");
    // The dust hangs on the root, so it stays at the floor while the sprite bounces above it.
    Game_object& dust = scene.create("dust", &bounce_ball.root->transform());
    dust.transform().set_local_position({0.0f, 0.05f, 0.0f});
    demo.dust = &burst_system(dust, "dust_particle", 0.22f, 0.45f, 8.0f, Sorting_layer::default_);
    demo.dust->sorting_order = 200;
    demo.dust->color_over_lifetime = fade_out(glm::vec4(1.0f), 0.4f);
    demo.dust->size_over_lifetime = platform::Curve::linear(1.0f, 0.4f);
    demo.bounce_ball = &bounce_ball.sprite->transform();

    // Bob running to and fro at the bottom, leaving puffs on the floor.
    Sample_figure runner = sample_figure(scene, "runner", "bob_front_0", {-1.6f, -3.4f}, 0.0f);
    // Moving the root takes the shadow along with the sprite. The runner starts exactly on
    // run_left, which does not count as outside, so he sets off to the right.
    demo.runner = runner.root;
    demo.runner_sprite = runner.sprite;
}

void register_effects_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(effects_scene_name, build_effects_scene);
}
