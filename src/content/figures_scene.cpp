/*
 * Builds a walled room with five figures and keeps them moving. build_figure turns a Figure_config
 * into a tree of objects, wires the parts into a Character and returns it; build_figures_scene
 * does this for each cast entry and hands the result to the demo behaviour. On each update that
 * behaviour picks headings, sets velocities and poses, and then advances the physics by the
 * clock's frame count. Parts refer to one another by raw pointer, so a figure's objects and the
 * behaviour that drives them have to live together in the scene.
 */
#include "content/figures_scene.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/animation_sequence.h"
#include "core/vectors.h"
#include "core/timer.h"
#include "core/timers.h"
#include "effects/attached_image.h"
#include "effects/keep_upright.h"
#include "effects/figure_sprite_sets.h"
#include "effects/sort_by_height.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "player/character.h"

namespace {

using platform::Game_object;
using platform::Sprite_renderer;
using platform::Transform;

// Names the atlas does not know are skipped, so the list can be shorter than the request and later
// frames move up: without "bob_front_0", "bob_front_1" becomes frame 0. If no name is found the
// animation stays empty.
Sprite_list frames(const platform::Sprite_atlas& atlas, std::initializer_list<std::string> names) {
    Sprite_list list;
    for (const std::string& name : names)
        if (const platform::Sprite* sprite = atlas.find(name)) list.animation.push_back(sprite);
    return list;
}

// The offset is in the parent's space and so takes on the parent's scale: under a parent scaled to
// a diameter of 2, an offset of 0.45 lands 0.9 world units away.
Game_object& child(platform::Scene& scene, const char* name, Game_object& parent,
                   glm::vec3 local_position = glm::vec3(0.0f)) {
    Game_object& o = scene.create(name, &parent.transform());
    o.transform().set_local_position(local_position);
    return o;
}

/// Drives the demo's figures the way the match drives its own: heading, facing, lean,
/// velocity, then each figure's per-frame step, then the physics steps.
class Figures_demo final : public platform::Behaviour {
public:
    // The motion state of one figure. heading is the direction it moves in now and target the one
    // it is turning towards; the two differ while a turn is under way. The Character belongs to
    // the scene.
    struct Walker {
        Character* character = nullptr;
        glm::vec2 heading{0.0f, -1.0f};
        glm::vec2 target{0.0f, -1.0f};
        float speed = 1.5f;
        bool floats = false;
        // Counted in whole cycles, not radians: 1.0 is one complete rise and fall.
        float float_phase = 0.0f;
        Timer turn_timer;
        Timer dash_timer;
        Animation_sequence dash;
    };

    std::vector<Walker> walkers;

    // Call this before the behaviour wakes. awake gives the dash its keyframes and starts both
    // timers, so a walker added later would have neither.
    void add(Character& character, float speed, bool floats) {
        Walker& w = walkers.emplace_back();
        w.character = &character;
        w.speed = speed;
        w.floats = floats;
        // A random starting phase keeps the floating figures from rising and sinking in step.
        w.float_phase = platform::Random::value();
    }

    void awake() override {
        for (Walker& w : walkers) {
            Character* character = w.character;
            // A dash like the figures' own: jump, land at the target after 2 frames, then
            // spring back over 5.
            w.dash.keyframe_times = {2, 5};
            // The callbacks capture the Character pointer rather than the Walker, because a
            // Walker's address changes when the vector grows. At the landing the root moves to the
            // jump target and the display offset is cleared together; an offset left in place
            // would be added on top of the new position.
            w.dash.next_keyframe({}, [character] {
                character->transform().set_position(character->jump_target_point);
                character->display->set_local_position(glm::vec3(0.0f));
            });
            // The spring back runs from the landing to the end of the dash. The last action puts
            // the display at the identity rotation (glm::quat takes w first), so no tilt is
            // carried into the next walk.
            w.dash.next_keyframe([character](float t) { character->update_spring(t, 0.8f); },
                                 [character] {
                                     character->reset_animations();
                                     character->display->set_local_rotation(glm::quat(1, 0, 0, 0));
                                 });
            w.turn_timer.start(platform::Random::range(10, 40));
            w.dash_timer.start(platform::Random::range(15, 30));
        }
    }

    // Figures step before the physics, so the velocities set here take effect in the same update.
    // While the clock is frozen or absent the figures still turn and animate, but the physics does
    // not move them.
    void update() override {
        Timers* clock = Timers::instance;
        for (Walker& w : walkers)
            step(w);
        // Elapsed frames become several steps of fixed length instead of one long step: a delta of
        // 3 runs three steps of 1/60 s, which keeps collisions the same at any frame rate.
        if (clock && !clock->frozen)
            for (int i = 0; i < clock->delta; ++i)
                platform::Engine::get().physics().step(1.0f / 60.0f);
    }

private:
    // dashing is sampled once at the top. In the update that starts a dash it is therefore still
    // false, and the walking velocity is set one last time; the following update sets it to zero.
    void step(Walker& w) {
        Character& c = *w.character;
        const bool dashing = !w.dash.finished();
        if (w.turn_timer.elapsed()) {
            w.target = platform::math::direction_from_angle(platform::Random::range(0.0f, 360.0f));
            w.turn_timer.start(platform::Random::range(20, 60));
        }
        // Turn away from walls ahead so the figures keep moving.
        platform::Raycast_hit hit;
        // The ray looks one diameter ahead, so bigger figures react earlier. A hit overrides the
        // random target: heading (0.6, 0.8) against a wall with normal (-1, 0) gives the target
        // (-0.6, 0.8). While the gradual turn still leaves a wall within the ray, the target is
        // worked out afresh from the current heading.
        const glm::vec2 at = glm::vec2(c.transform().position());
        if (platform::Engine::get().physics().raycast(at, w.heading, c.diameter, c.wall_layer_mask,
                                                      hit))
            w.target = platform::math::reflect(w.heading, hit.normal);
        w.heading = Vectors::rotate_toward(w.heading, w.target, 8.0f);

        c.change_direction(w.heading);
        c.set_direction();
        // During a dash the keyframes place the figure, so walking velocity would make it drift
        // away from the landing point.
        c.rigid_body->set_velocity(dashing ? glm::vec2(0.0f) : w.heading * w.speed);
        if (!dashing) c.lean_running(10.0f, 1.0f, w.heading);

        // The timer restarts when the dash begins, not when it ends. Its shortest wait of 40 is
        // well above the 2 + 5 frames of a dash, and the dashing test keeps one dash from cutting
        // into another.
        if (!dashing && w.dash_timer.elapsed()) {
            c.reset_animations();
            c.jump(w.heading * 1.6f);
            w.dash.start();
            if (w.floats) c.blink_red();
            w.dash_timer.start(platform::Random::range(40, 100));
        }
        w.dash.update();

        if (w.floats) {
            w.float_phase += 1.0f / 90.0f;
            // The cosine is shifted to run from 0 to 2, so the lift only raises the body above its
            // resting height. With diameter 1 it swings between 0 and 0.16, with diameter 2
            // between 0 and 0.32; at 1/90 per update a cycle takes 90 updates.
            const float lift =
                0.08f * c.diameter * (1.0f + std::cos(platform::math::pi * 2.0f * w.float_phase));
            c.body_transform->set_local_position({0.0f, c.diameter * c.above_floor + lift, 0.0f});
        }
        // Last, so the figure's own step works with the heading, velocity, dash pose and lift
        // chosen above.
        c.do_update();
    }
};

// Position is the centre of a one-unit block. The layer must be the one in the figures' wall mask,
// or their look-ahead ray passes through the block.
void wall(platform::Scene& scene, const platform::Sprite* block, glm::vec2 position, int layer) {
    Game_object& o = scene.create("wall");
    o.layer = layer;
    o.transform().set_position({position.x, position.y, 0.0f});
    o.add<platform::Box_collider>().set_size({1.0f, 1.0f});
    auto& r = o.add<Sprite_renderer>();
    r.sprite = block;
    r.sorting_layer = platform::Sorting_layer::default_;
}

}  // namespace

// The position in each list is the set index. Bob's lists end at index 1, so asking for the
// knocked-out set at index 2 would be out of range.
Figure_sprites bob_sprites(const platform::Sprite_atlas& atlas) {
    Figure_sprites s;
    s.front = {frames(atlas, {"bob_front_0", "bob_front_1"}), frames(atlas, {"bob_front_hurt"})};
    s.back = {frames(atlas, {"bob_back_0", "bob_back_1"}), frames(atlas, {"bob_back_hurt"})};
    return s;
}

// The kind is pasted into the sprite names, so "easy" looks up "ghost_easy_front_0". The
// knocked-out picture is shared by front and back. A kind without sprites in the atlas yields
// empty animations, not an error.
Figure_sprites ghost_sprites(const platform::Sprite_atlas& atlas, const std::string& kind) {
    const std::string g = "ghost_" + kind + "_";
    Figure_sprites s;
    s.front = {frames(atlas, {g + "front_0", g + "front_1"}), frames(atlas, {g + "front_hurt"}),
               frames(atlas, {g + "dead"})};
    s.back = {frames(atlas, {g + "back_0", g + "back_1"}), frames(atlas, {g + "back_hurt"}),
              frames(atlas, {g + "dead"})};
    return s;
}

// Parts are made from the root outwards, and the Character comes last because it takes pointers to
// them. wall_layer_mask is not part of the config, so the caller sets it on the returned
// Character.
Character& build_figure(platform::Scene& scene, const Figure_config& config) {
    const float d = config.diameter;
    const platform::Sprite_atlas& atlas = platform::Engine::get().renderer().atlas();

    Game_object& root = scene.create(config.name);
    root.transform().set_position({config.position.x, config.position.y, 0.0f});
    auto& rigid_body = root.add<platform::Rigid_body>();
    // Without this a glancing collision would spin the root and, with it, the shadow and every
    // other child.
    rigid_body.set_fixed_rotation(true);

    // The feet and body colliders get no size here; that is left to apply_layout at the end.
    Game_object& feet = child(scene, "feet", root);
    feet.layer = config.layer;
    auto& feet_box = feet.add<platform::Box_collider>();
    feet_box.set_restitution(0.0f);  // figures stop at walls, they do not bounce off them

    Game_object& shadow = child(scene, "shadow", root);
    // The shadow hangs on the root rather than the body, so it stays on the floor while the body
    // floats or leans.
    shadow.transform().set_local_scale({d, d, 1.0f});
    auto& shadow_renderer = shadow.add<Sprite_renderer>();
    shadow_renderer.sprite = atlas.find("figure_shadow");
    shadow_renderer.sorting_layer = platform::Sorting_layer::default_;
    shadow_renderer.sorting_order = 100;

    Game_object& body = child(scene, "body", root);
    body.layer = config.layer;
    auto& body_collider = body.add<platform::Circle_collider>();
    body_collider.set_trigger(true);

    Game_object& display = child(scene, "display", body);
    Game_object& upright = child(scene, "upright", display);
    upright.add<Keep_upright>();
    // Everything below this object is measured in diameters, while body and display above it stay
    // in world units. That is why the lean offset is a plain -above_floor: at diameter 2 and 0.5
    // it reaches 1.0 down, exactly the height at which the body rests.
    upright.transform().set_local_scale({d, d, 1.0f});
    // The lean pivot sits at the feet, so a lean tilts the figure about its soles.
    Game_object& lean = child(scene, "lean", upright, {0.0f, -config.above_floor, 0.0f});
    Game_object& sprite = child(scene, "sprite", lean);
    auto& renderer = sprite.add<Sprite_renderer>();
    renderer.sorting_layer = platform::Sorting_layer::characters;
    auto& sets = sprite.add<Figure_sprite_sets>();
    sets.spritee = &renderer;
    sets.front_sprites = config.sprites.front;
    sets.back_sprites = config.sprites.back;
    if (config.hands) {
        const platform::Sprite* hand = atlas.find("bob_hand");
        for (float side : {-1.0f, 1.0f}) {
            Game_object& h = child(scene, "hand", sprite, {side * 0.45f, 0.32f, 0.0f});
            auto& hr = h.add<Sprite_renderer>();
            hr.sprite = hand;
            hr.sorting_layer = platform::Sorting_layer::characters;
            auto& place = h.add<Attached_image>();
            place.renderer = &hr;
            place.copy_alpha = true;
        }
    }
    auto& sort = sprite.add<Sort_by_height>();
    // Sorting goes by the floor point, so a figure that hops or floats keeps its place in front of
    // or behind the others.
    sort.anchor = &root.transform();
    sort.parent = &root.transform();
    // Runs after the hands exist so that they are included; build_ghost repeats the call once it
    // has added more parts.
    sort.collect_parts();

    Game_object& middle = child(scene, "middle", root);
    Game_object& rotate = child(scene, "rotate", root);
    Game_object& plus_one = child(scene, "plus_one", root, {0.0f, d * 1.4f, 0.0f});

    auto& character = root.add<Character>();
    character.plus_one_point = &plus_one.transform();
    character.floor_collider = &feet_box;
    character.display = &display.transform();
    character.middle = &middle.transform();
    character.renderer = &renderer;
    character.sprites = &sets;
    character.body_transform = &body.transform();
    character.body = &body_collider;
    character.rigid_body = &rigid_body;
    character.rotate = &rotate.transform();
    character.diameter = d;
    character.above_floor = config.above_floor;
    character.shadow_height = config.shadow_height;
    character.body_factor = config.body_factor;
    // Needs the pointers and measurements assigned above, so new layout fields belong before this
    // call.
    character.apply_layout();
    // Start facing down, the way figures enter the room.
    character.change_direction({0.0f, -1.0f});
    return character;
}

void build_figures_scene(platform::Scene& scene) {
    platform::Engine& engine = platform::Engine::get();
    platform::Physics& physics = engine.physics();
    // The layers are added before the mask is asked for by name.
    const int wall_layer = physics.add_layer("wall");
    const int player_layer = physics.add_layer("player");
    const int ghost_layer = physics.add_layer("ghost");
    const platform::Layer_mask wall_mask = physics.layer_mask("wall");
    const platform::Sprite_atlas& atlas = engine.renderer().atlas();

    scene.create("clock").add<Timers>();
    Game_object& camera = scene.create("camera");
    camera.add<platform::Camera>().orthographic_size = 6.4f;

    // A room of 6 × 9 floor tiles inside a ring of wall blocks.
    constexpr int half_w = 3, half_h = 4;
    const platform::Sprite* tile = atlas.find("floor_tile");
    // Tile centres run from -2.5 to 2.5 across and from -4 to 4 up, giving the six columns and
    // nine rows.
    for (int x = -half_w; x < half_w; ++x)
        for (int y = -half_h; y <= half_h; ++y) {
            auto& r = scene.create("tile").add<Sprite_renderer>();
            r.transform().set_position({x + 0.5f, static_cast<float>(y), 0.0f});
            r.sprite = tile;
            r.sorting_layer = platform::Sorting_layer::floor;
        }
    const platform::Sprite* block = atlas.find("wall_block");
    // These two rows run from -3.5 to 3.5 and so include the corners; the side columns below stop
    // at ±4 and do not place a second block there.
    for (int x = -half_w - 1; x <= half_w; ++x) {
        wall(scene, block, {x + 0.5f, -half_h - 1.0f}, wall_layer);
        wall(scene, block, {x + 0.5f, half_h + 1.0f}, wall_layer);
    }
    for (int y = -half_h; y <= half_h; ++y) {
        wall(scene, block, {-half_w - 0.5f, static_cast<float>(y)}, wall_layer);
        wall(scene, block, {half_w + 0.5f, static_cast<float>(y)}, wall_layer);
    }

    auto& demo = scene.create("demo").add<Figures_demo>();
    struct Cast {
        const char* name;
        const char* kind;  // nullptr for Bob
        glm::vec2 position;
        float diameter;
        float speed;
    };
    const std::array<Cast, 5> cast{{
        {"bob", nullptr, {0.0f, -2.0f}, 1.0f, 2.2f},
        {"ghost", "normal", {-1.5f, 1.5f}, 1.0f, 1.8f},
        {"easy_ghost", "easy", {1.5f, 0.5f}, 0.9f, 1.2f},
        {"nasty_ghost", "nasty", {-1.0f, -0.5f}, 1.0f, 2.6f},
        {"big_boy", "big", {1.0f, 3.0f}, 2.0f, 1.2f},
    }};
    // A null kind alone decides that a figure is Bob: it selects the player layer, his sprites and
    // hands, and turns floating off.
    for (const Cast& c : cast) {
        Figure_config config;
        config.name = c.name;
        config.position = c.position;
        config.diameter = c.diameter;
        config.layer = c.kind ? ghost_layer : player_layer;
        config.sprites = c.kind ? ghost_sprites(atlas, c.kind) : bob_sprites(atlas);
        config.hands = !c.kind;
        Character& character = build_figure(scene, config);
        character.wall_layer_mask = wall_mask;
        demo.add(character, c.speed, c.kind != nullptr);
    }
}

void register_figures_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(figures_scene_name, build_figures_scene);
}
