// The match's ball: its looks, colliders, bounce preview, kinds and trail, and the ball's
// pooled sounds and bursts.

#include <array>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_hit.h"
#include "ball/ball_settings.h"
#include "ball/ball_sound.h"
#include "ball/racket_sound.h"
#include "content/game_parts.h"
#include "content/tuning.h"
#include "content/pool_filler.h"
#include "ball/ball_trail.h"
#include "effects/sort_by_height.h"
#include "match/match.h"
#include "opponents/power_up.h"
#include "platform/audio_source.h"
#include "platform/circle_collider.h"
#include "platform/color_gradient.h"
#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/prefab.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "progression/racket_item.h"

namespace {

using platform::Game_object;
using platform::Particle_system;
using platform::Sorting_layer;
using platform::Sprite_renderer;

/// The ball kinds of the match: the normal ball and the four the power-up gives. They
/// live with the scene, which lends them to the ball and the coin.
class Ball_kinds final : public platform::Behaviour {
public:
    static constexpr int normal = 0;
    // The array has a fixed size, so its elements never move. The ball and the power-up list keep
    // pointers into it, which would dangle if this were a vector that grew.
    std::array<Ball_settings, 5> kinds{};
};

/// Drawn ball size and collider radius, world units.
constexpr glm::vec2 ball_size{0.4f, 0.4f};
// A little under half the drawn width of 0.4, so the outer 0.04 of the picture can overlap a wall
// or figure before the ball bounces.
constexpr float ball_radius = 0.16f;

// Every kind starts from the same pictures, size and sound, and the lines after the loop give
// kinds 1 to 4 their special trait. The icon list and those lines share one index order: entry 2
// is the iron icon and kinds[2] gets the iron flag. A further kind needs an entry in both, since
// the loop reads one icon per kind.
void make_kinds(Ball_kinds& holder) {
    const char* const icons[] = {nullptr, "power_up_double", "power_up_iron", "power_up_homing",
                                 "power_up_floating"};
    platform::Audio_clip* thump = platform::Engine::get().audio().find_clip("ball_thump");
    for (std::size_t i = 0; i < holder.kinds.size(); ++i) {
        Ball_settings& s = holder.kinds[i];
        s.normal = game_sprite("ball");
        s.shadow = game_sprite("ball_shadow");
        s.start = game_sprite("ball_start");
        s.start_shadow = game_sprite("ball_start_shadow");
        s.squash = game_sprite("ball_squash");
        // The normal ball's entry is null, so its icon fields keep their defaults.
        if (icons[i]) s.power_up_icon = s.power_up_icon_ui = game_sprite(icons[i]);
        s.size = ball_size;
        s.radius = ball_radius;
        s.ball_clip = thump;
    }
    holder.kinds[1].double_x = true;
    holder.kinds[2].iron = true;
    holder.kinds[2].trail_factor = 1.6f;  // the heavy ball leaves a broad trail
    holder.kinds[3].honing = true;
    holder.kinds[4].floating = true;
    holder.kinds[4].trail_v_factor = 0.6f;
}

// The order matters for pictures lying flat on the floor. Those on the characters layer also go
// through sort_by_floor, which places them by position instead.
Sprite_renderer& picture(platform::Scene& scene, const char* name, Game_object& parent,
                         const char* sprite, Sorting_layer layer, int order = 0) {
    auto& renderer = scene.create(name, &parent.transform()).add<Sprite_renderer>();
    renderer.sprite = game_sprite(sprite);
    renderer.sorting_layer = layer;
    renderer.sorting_order = order;
    return renderer;
}

/// Sorts a picture of the ball among the figures by the ball's floor point.
void sort_by_floor(Sprite_renderer& renderer, platform::Transform& floor_point) {
    // The anchor is the ball's root, not the picture, so moving the picture's own parent up or
    // down leaves the drawing order alone.
    auto& sort = renderer.game_object().add<Sort_by_height>();
    sort.renderer = &renderer;
    sort.anchor = &floor_point;
}

// Shared look of the ball's particle systems; something else has to start them, as they do not
// play on waking. Particles stay opaque for 60% of their life and then fade while shrinking to
// 30%: with size 0.2 and lifetime 0.4 the fade begins at 0.24 and the size ends at 0.06.
Particle_system& burst(Game_object& object, const char* sprite, float size, float lifetime,
                       Sorting_layer layer) {
    auto& particles = object.add<Particle_system>();
    particles.sprite = game_sprite(sprite);
    particles.start_size = size;
    particles.start_lifetime = lifetime;
    particles.drag = 10.0f;
    particles.play_on_awake = false;
    // Particles already in flight stay where they are when the object that emitted them is moved.
    particles.world_space = true;
    particles.sorting_layer = layer;
    particles.color_over_lifetime = {{0.0f, glm::vec4(1.0f)},
                                     {0.6f, glm::vec4(1.0f)},
                                     {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    particles.size_over_lifetime = platform::Curve::linear(1.0f, 0.3f);
    return particles;
}

// Source, player and dust share one object, so placing that object at a bounce puts the sound and
// the dust in the same spot.
Ball_sound& build_ball_sound(platform::Scene& scene) {
    Game_object& o = scene.create("ball_sound");
    auto& sound = o.add<Ball_sound>();
    sound.source = &o.add<platform::Audio_source>();
    sound.source->positional = true;  // placed where the ball bounces
    sound.player = &o.add<Sound_player>();
    sound.player->audio = sound.source;
    sound.dust = &burst(o, "dust_particle", 0.2f, 0.4f, Sorting_layer::default_);
    // Above the ball's shadow at 100 and the bounce preview at 60 and 61 on the same layer.
    sound.dust->sorting_order = 200;
    return sound;
}

Racket_sound& build_racket_sound(platform::Scene& scene) {
    Game_object& o = scene.create("racket_sound");
    // The source first: it must be live when the sound wakes and plays.
    auto& source = o.add<platform::Audio_source>();
    const std::deque<Racket_item>& catalogue = racket_catalogue();
    // The first racket's clip serves as the starting sound. With an empty catalogue the source is
    // still created and wired, just without a clip.
    if (!catalogue.empty()) source.clip = catalogue.front().audio;
    source.volume = 0.8f;
    source.positional = true;  // placed where the racket meets the ball
    auto& sound = o.add<Racket_sound>();
    sound.source = &source;
    return sound;
}

// Sparks and stars sit on separate children, so each system has a transform of its own under the
// common root. Only the sparks are tinted; the stars keep the default start colour.
Ball_hit& build_ball_hit(platform::Scene& scene) {
    Game_object& o = scene.create("ball_hit");
    auto& hit = o.add<Ball_hit>();
    Game_object& fan = scene.create("system", &o.transform());
    hit.system = &burst(fan, "spark", 0.35f, 0.3f, Sorting_layer::effect);
    hit.system->start_color = {0.973f, 0.588f, 0.118f, 1.0f};
    Game_object& stars = scene.create("stars", &o.transform());
    hit.stars = &burst(stars, "star", 0.3f, 0.45f, Sorting_layer::effect);
    return hit;
}

}  // namespace

// Besides creating the objects, this fills in match.ball, match.ball_trail, the build's list of
// power-up kinds and three of the filler's prefabs. The Match must already exist, since the ball
// and the trail keep its address.
void build_game_ball(Game_build& b, Pool_filler& filler) {
    platform::Scene& scene = b.scene;
    Match& match = b.match;

    auto& holder = scene.create("ball_kinds").add<Ball_kinds>();
    make_kinds(holder);

    // Served by the ball timer: the container stays hidden until then.
    Game_object& container = scene.create("ball_container");
    container.set_active(false);
    Game_object& o = scene.create("ball", &container.transform());
    o.layer = b.layers.ball_body;
    auto& body = o.add<platform::Rigid_body>();
    // Continuous collision detection: a ball this small could otherwise pass through a thin
    // collider between two physics steps.
    body.set_bullet(true);
    // Keeps bounces from rotating the root, which would swing the shadow and the waiting-ball
    // pictures around it.
    body.set_fixed_rotation(true);
    auto& own = o.add<platform::Circle_collider>();
    own.set_radius(ball_radius);

    // Holds the flying ball's two pictures, so they can be shifted or squashed together while the
    // root, the colliders and the shadow stay on the floor point.
    Game_object& real = scene.create("real", &o.transform());
    Sprite_renderer& sprite = picture(scene, "sprite", real, "ball", Sorting_layer::characters);
    sprite.size = ball_size;
    sort_by_floor(sprite, o.transform());
    Sprite_renderer& squash =
        picture(scene, "squash", real, "ball_squash", Sorting_layer::characters);
    sort_by_floor(squash, o.transform());
    // A layer belongs to a whole object, so each further collider needs its own child: the root
    // collides as ball_body, this one as ball and the next as ball_swing.
    Game_object& ghost_part = scene.create("ghost_collider", &o.transform());
    ghost_part.layer = b.layers.ball;
    Game_object& swing_part = scene.create("swing_trigger", &o.transform());
    swing_part.layer = b.layers.ball_swing;
    Sprite_renderer& shadow =
        picture(scene, "shadow", o, "ball_shadow", Sorting_layer::default_, 100);
    // w is the alpha channel; the shadow lets about two thirds of the floor show through.
    shadow.color.w = 0.35f;
    Sprite_renderer& start =
        picture(scene, "ball_start", o, "ball_start", Sorting_layer::characters);
    sort_by_floor(start, o.transform());
    Sprite_renderer& start_shadow =
        picture(scene, "start_shadow", o, "ball_start_shadow", Sorting_layer::default_, 100);
    start_shadow.color.w = 0.35f;
    // Over the waiting ball, pointing down at it.
    Game_object& pointer = scene.create("pointer", &start.transform());
    // Parented to the start picture, so it moves and disappears with it. The half turn flips the
    // arrow head, which the bounce preview uses as well.
    pointer.transform().set_local_position({0.0f, 0.75f, 0.0f});
    pointer.transform().set_local_euler_angles({0.0f, 0.0f, 180.0f});
    auto& pointer_sprite = pointer.add<Sprite_renderer>();
    pointer_sprite.sprite = game_sprite("ball_arrow_head");
    pointer_sprite.sorting_layer = Sorting_layer::overlay;
    pointer.set_active(false);

    // The bounce preview lies on the floor, apart from the ball.
    Game_object& arrows = scene.create("arrows");
    Sprite_renderer& arrow =
        picture(scene, "arrow", arrows, "ball_arrow", Sorting_layer::default_, 60);
    Sprite_renderer& arrow2 =
        picture(scene, "arrow2", arrows, "ball_arrow", Sorting_layer::default_, 60);
    // One above the two shafts at 60, so the head covers their ends, yet still below the shadows
    // at 100.
    Sprite_renderer& head =
        picture(scene, "arrow_head", arrows, "ball_arrow_head", Sorting_layer::default_, 61);
    arrows.set_active(false);

    // Added once all the parts exist. The container is still inactive at this point, so the fields
    // below can be filled in before the ball goes into play.
    Ball& ball = o.add<Ball>();
    ball.match = &b.match;
    ball.body = &body;
    ball.own_collider = &own;
    ball.real = &real.transform();
    ball.renderer = &sprite;
    ball.ball_squash = &squash;
    ball.ghost_collider = &ghost_part.add<platform::Circle_collider>();
    ball.swing_trigger = &swing_part.add<platform::Circle_collider>();
    ball.swing_trigger->set_trigger(true);
    ball.shadow = &shadow;
    ball.ball_start = &start.transform();
    ball.ball_start_sprite = &start;
    ball.start_shadow = &start_shadow.transform();
    ball.pointer = &pointer.transform();
    ball.arrow = &arrow;
    ball.arrow2 = &arrow2;
    ball.arrow_head = &head;
    ball.ball_container = &container.transform();
    // Both pointers refer to the first kind in the holder, so the match opens with the normal
    // ball. The holder has to outlive the ball.
    ball.normal_settings = &holder.kinds[Ball_kinds::normal];
    ball.settings = ball.normal_settings;
    match.ball = &ball;
    // Cleared first, so building again leaves no pointers to an earlier holder. The loop starts at
    // 1 to leave out the normal ball, which gives four entries.
    b.power_up_kinds.clear();
    for (std::size_t i = 1; i < holder.kinds.size(); ++i)
        b.power_up_kinds.push_back(&holder.kinds[i]);

    // The trail: a ribbon through the ball's last positions, coloured by the strikes.
    Game_object& trail_object = scene.create("trail");
    auto& mesh = trail_object.add<platform::Mesh_renderer>();
    mesh.texture = game_sprite("trail");
    mesh.fade_texture = game_sprite("trail_fade");
    auto& trail = trail_object.add<Ball_trail>();
    trail.match = &b.match;
    trail.render = &mesh;
    trail.width = 0.13f;
    trail.v_factor = 0.25f;
    trail.time = 10;
    trail.color_array = game_tuning().match.ball_colors;
    match.ball_trail = &trail;

    // The filler gets builder functions, not finished objects, so every copy has its own audio
    // source or particle systems and can play alongside the others.
    filler.ball_sound = platform::Prefab<Ball_sound>(build_ball_sound);
    filler.racket_sound = platform::Prefab<Racket_sound>(build_racket_sound);
    filler.ball_hit = platform::Prefab<Ball_hit>(build_ball_hit);
}
