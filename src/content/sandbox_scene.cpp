#include "content/sandbox_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/particle_system.h"
#include "platform/pointer_handler.h"
#include "platform/random.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/time.h"

namespace {

using platform::Game_object;
using platform::Sorting_layer;
using platform::Sprite_renderer;

constexpr glm::vec4 night{0x1d / 255.0f, 0x1b / 255.0f, 0x2e / 255.0f, 1.0f};
constexpr glm::vec4 white{0xfe / 255.0f, 0xfe / 255.0f, 0xfe / 255.0f, 1.0f};
constexpr glm::vec4 gold{0xff / 255.0f, 0xc3 / 255.0f, 0.0f, 1.0f};

// The box the ball bounces in: its inside, in world units.
constexpr glm::vec2 box_center{0.0f, 3.0f};
constexpr glm::vec2 box_inside{7.2f, 5.6f};
constexpr float wall_thickness = 0.4f;
constexpr glm::vec2 ball_start_velocity{3.3f, 2.4f};

// --- Behaviours of the scene --------------------------------------------------------------

/// Steps the physics world: one fixed step of 1/60 s per tick of scaled frame time, so the
/// ball moves the same at any frame rate. Runs before the scene's other updates.
class Physics_stepper final : public platform::Behaviour {
public:
    static constexpr float tick = 1.0f / 60.0f;
    /// A long hitch costs at most this many steps in one frame.
    static constexpr int max_steps = 4;

    Physics_stepper() { execution_order = -100; }

    void update() override {
        accumulated_ += platform::Time::delta_time;
        int steps = 0;
        // Frame times are floats: a tick short by far less than a microsecond still counts.
        while (accumulated_ >= tick - 1e-6f && steps < max_steps) {
            platform::Engine::get().physics().step(tick);
            accumulated_ -= tick;
            ++steps;
        }
        if (steps == max_steps) accumulated_ = std::min(accumulated_, tick);
    }

private:
    float accumulated_ = 0.0f;
};

/// Plays the thump whenever the ball hits something.
class Bounce_sound final : public platform::Behaviour {
public:
    platform::Audio_source* thump = nullptr;

    void on_collision_enter(const platform::Collision&) override {
        if (thump) thump->play();
    }
};

/// Fires a ring of stars every period seconds, the first after first_delay.
class Star_burst final : public platform::Behaviour {
public:
    platform::Particle_system* particles = nullptr;
    float first_delay = 0.5f;
    float period = 1.0f;
    int count = 16;
    /// Units per second at which the stars leave the centre.
    float speed = 3.0f;

    void update() override {
        elapsed_ += platform::Time::delta_time;
        if (elapsed_ < first_delay) return;
        elapsed_ -= period;
        burst();
    }

private:
    void burst() {
        if (!particles) return;
        constexpr float turn = 6.2831853f;
        for (int i = 0; i < count; ++i) {
            const float angle = turn *
                                (static_cast<float>(i) + platform::Random::range(-0.3f, 0.3f)) /
                                static_cast<float>(count);
            const float s = speed * platform::Random::range(0.8f, 1.2f);
            particles->emit(glm::vec3(std::cos(angle) * s, std::sin(angle) * s, 0.0f));
        }
    }

    float elapsed_ = 0.0f;
};

/// A button that counts its clicks on its label; it darkens while pressed.
class Click_counter final : public platform::Behaviour, public platform::Pointer_handler {
public:
    platform::Image* image = nullptr;
    platform::Text* label = nullptr;
    int clicks = 0;

    void awake() override { show(); }
    void on_pointer_down(const platform::Pointer_event&) override { set_pressed(true); }
    void on_pointer_up(const platform::Pointer_event&) override { set_pressed(false); }
    void on_pointer_click(const platform::Pointer_event&) override {
        ++clicks;
        show();
    }

private:
    void set_pressed(bool pressed) {
        if (image) image->color = pressed ? glm::vec4(0.8f, 0.8f, 0.8f, 1.0f) : glm::vec4(1.0f);
    }
    void show() {
        if (!label) return;
        // Formatted in place: the label keeps its capacity, so counting allocates nothing.
        char buffer[32];
        const int length = std::snprintf(buffer, sizeof buffer, "clicks: %d", clicks);
        label->text.assign(buffer, static_cast<std::size_t>(std::max(length, 0)));
    }
};

// --- Building -----------------------------------------------------------------------------

/// A sprite of the atlas; a missing one is reported, as the scene would look broken.
const platform::Sprite* sprite(const char* name) {
    const platform::Sprite* found = platform::Engine::get().renderer().atlas().find(name);
    if (!found) std::fprintf(stderr, "spookball: the sandbox found no sprite \"%s\"\n", name);
    return found;
}

Game_object& make_object(platform::Scene& scene, const char* name, glm::vec2 position,
                         Game_object* parent = nullptr) {
    Game_object& object = scene.create(name, parent ? &parent->transform() : nullptr);
    object.transform().set_local_position({position.x, position.y, 0.0f});
    return object;
}

Sprite_renderer& add_sprite(Game_object& object, const char* name, Sorting_layer layer,
                            int order = 0) {
    Sprite_renderer& renderer = object.add<Sprite_renderer>();
    renderer.sprite = sprite(name);
    renderer.sorting_layer = layer;
    renderer.sorting_order = order;
    return renderer;
}

/// A floor of repeated tiles covering size around position.
void make_floor(platform::Scene& scene, const char* name, glm::vec2 position, glm::vec2 size) {
    Sprite_renderer& floor =
        add_sprite(make_object(scene, name, position), "floor_tile", Sorting_layer::floor, -10);
    floor.draw_mode = Sprite_renderer::Draw_mode::tiled;
    floor.size = size;
}

void make_camera(platform::Scene& scene) {
    Game_object& object = make_object(scene, "camera", {0.0f, 0.0f});
    auto& camera = object.add<platform::Camera>();
    // At least 16 units high and 9.5 across, whatever the window's shape.
    camera.set_setup([](platform::Camera& c) {
        c.orthographic_size = std::max(8.0f, 4.75f / std::max(c.aspect(), 0.01f));
    });
}

/// The walled box and the ball bouncing in it.
void make_box_and_ball(platform::Scene& scene) {
    make_floor(scene, "box_floor", box_center, box_inside);
    struct Wall {
        const char* name;
        glm::vec2 offset;  // from the box's centre
        glm::vec2 size;
    };
    const float full_width = box_inside.x + 2.0f * wall_thickness;
    const Wall walls[] = {
        {"box_top", {0.0f, (box_inside.y + wall_thickness) * 0.5f}, {full_width, wall_thickness}},
        {"box_bottom",
         {0.0f, -(box_inside.y + wall_thickness) * 0.5f},
         {full_width, wall_thickness}},
        {"box_left",
         {-(box_inside.x + wall_thickness) * 0.5f, 0.0f},
         {wall_thickness, box_inside.y}},
        {"box_right",
         {(box_inside.x + wall_thickness) * 0.5f, 0.0f},
         {wall_thickness, box_inside.y}},
    };
    for (const Wall& w : walls) {
        Game_object& wall = make_object(scene, w.name, box_center + w.offset);
        // Scaled down so the tiled blocks come out one wall thickness square; the collider
        // scales with the object.
        wall.transform().set_local_scale({wall_thickness, wall_thickness, 1.0f});
        const glm::vec2 local_size = w.size / wall_thickness;
        Sprite_renderer& blocks = add_sprite(wall, "wall_block", Sorting_layer::default_);
        blocks.draw_mode = Sprite_renderer::Draw_mode::tiled;
        blocks.size = local_size;
        wall.add<platform::Box_collider>().set_size(local_size);  // frictionless, restitution 1
    }

    Game_object& ball = make_object(scene, "ball", box_center + glm::vec2(-1.0f, -0.5f));
    add_sprite(ball, "ball", Sorting_layer::characters);
    auto& body = ball.add<platform::Rigid_body>();
    body.set_bullet(true);
    body.set_velocity(ball_start_velocity);
    auto& collider = ball.add<platform::Circle_collider>();
    collider.set_radius(0.25f);
    collider.set_friction(0.0f);
    collider.set_restitution(1.0f);
    auto& thump = ball.add<platform::Audio_source>();
    thump.clip = platform::Engine::get().audio().find_clip("ball_thump");
    if (!thump.clip) std::fprintf(stderr, "spookball: the sandbox found no \"ball_thump\" clip\n");
    ball.add<Bounce_sound>().thump = &thump;
    // The shadow lies on the floor a little below the ball.
    add_sprite(make_object(scene, "ball_shadow", {0.05f, -0.2f}, &ball), "ball_shadow",
               Sorting_layer::floor, 1);
}

/// Two ghosts and a star: drawn by sorting layer, then order, never by creation.
void make_sorting_demo(platform::Scene& scene, glm::vec2 at) {
    // Made first, drawn last: the effect layer is in front of the characters.
    add_sprite(make_object(scene, "star", at + glm::vec2(-0.1f, 0.45f)), "star",
               Sorting_layer::effect);
    // Made before the back ghost, yet in front of it by its higher order.
    Game_object& front = make_object(scene, "front_ghost", at + glm::vec2(0.35f, -0.55f));
    add_sprite(front, "ghost_front", Sorting_layer::characters, 1);
    Game_object& back = make_object(scene, "back_ghost", at + glm::vec2(-0.35f, -0.25f));
    add_sprite(back, "ghost_front", Sorting_layer::characters, 0).color = {1.0f, 0.62f, 0.72f,
                                                                           1.0f};
    for (Game_object* ghost : {&front, &back}) {
        Game_object& shadow = make_object(scene, "ghost_shadow", {0.0f, 0.0f}, ghost);
        shadow.transform().set_local_scale({1.8f, 1.8f, 1.0f});
        add_sprite(shadow, "ball_shadow", Sorting_layer::floor, 1);
    }
}

/// A ghost seen through a floor hole: the hole's ellipse masks it.
void make_mask_demo(platform::Scene& scene, glm::vec2 at) {
    Game_object& hole = make_object(scene, "hole", at);
    hole.transform().set_local_scale({1.6f, 1.6f, 1.0f});
    add_sprite(hole, "floor_hole", Sorting_layer::floor, 0);
    auto& mask = hole.add<platform::Sprite_mask>();
    mask.sprite = sprite("floor_hole");
    mask.shape = platform::Sprite_mask::Shape::ellipse;
    // Centred on the hole and taller than it, so the ellipse cuts off head and hem. The
    // ghost's pivot is its hem, 1/16 of its height above its bottom edge.
    Game_object& ghost = make_object(scene, "masked_ghost", {0.0f, -0.39f}, &hole);
    ghost.transform().set_local_scale({0.8f, 0.8f, 1.0f});
    Sprite_renderer& drawn = add_sprite(ghost, "ghost_front", Sorting_layer::characters);
    drawn.mask_interaction = Sprite_renderer::Mask_interaction::visible_inside_mask;
    drawn.mask = &mask;
}

void make_burst(platform::Scene& scene, glm::vec2 at) {
    Game_object& object = make_object(scene, "burst", at);
    auto& particles = object.add<platform::Particle_system>();
    particles.sprite = sprite("star");
    particles.play_on_awake = false;
    particles.start_lifetime = 1.1f;
    particles.start_size = 0.4f;
    particles.size_over_lifetime = platform::Curve::linear(1.0f, 0.3f);
    particles.color_over_lifetime =
        platform::Color_gradient({{0.0f, glm::vec4(1.0f)},
                                  {0.6f, glm::vec4(1.0f)},
                                  {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}});
    particles.drag = 1.5f;
    particles.set_max_particles(48);
    object.add<Star_burst>().particles = &particles;
}

platform::Rect_data anchored(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    platform::Rect_data rect;
    rect.anchor_min = rect.anchor_max = rect.pivot = anchor;
    rect.anchored_position = position;
    rect.size_delta = size;
    return rect;
}

/// The title and the counting button, on a canvas laid out for a 1080 × 1920 screen.
void make_ui(platform::Scene& scene) {
    Game_object& canvas = scene.create("canvas");
    canvas.add<platform::Canvas>();
    auto& scaler = canvas.add<platform::Canvas_scaler>();
    scaler.reference_resolution = {1080.0f, 1920.0f};
    scaler.match_width_or_height = 0.5f;

    Game_object& title = scene.create("title", &canvas.transform());
    title.transform().rect = anchored({0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 140.0f});
    auto& title_text = title.add<platform::Text>();
    title_text.text = "sandbox";
    title_text.font_size = 110.0f;
    title_text.alignment = platform::Text_alignment::middle_center;
    title_text.color = white;
    title_text.raycast_target = false;

    Game_object& button = scene.create("clicks_button", &canvas.transform());
    button.transform().rect = anchored({0.5f, 0.0f}, {0.0f, 90.0f}, {480.0f, 170.0f});
    auto& image = button.add<platform::Image>();
    image.sprite = sprite("ui_button");
    image.type = platform::Image_type::sliced;
    Game_object& label_object = scene.create("clicks_label", &button.transform());
    label_object.transform().rect = anchored({0.5f, 0.5f}, {0.0f, 6.0f}, {440.0f, 120.0f});
    auto& label = label_object.add<platform::Text>();
    label.text.reserve(32);
    label.font_size = 64.0f;
    label.alignment = platform::Text_alignment::middle_center;
    label.color = white;
    label.raycast_target = false;  // presses on the words go to the button
    auto& counter = button.add<Click_counter>();
    counter.image = &image;
    counter.label = &label;
}

}  // namespace

void build_sandbox_scene(platform::Scene& scene) {
    make_camera(scene);
    scene.create("physics").add<Physics_stepper>();
    make_box_and_ball(scene);
    make_floor(scene, "demo_floor", {0.0f, -2.3f}, {8.0f, 3.6f});
    make_sorting_demo(scene, {-2.2f, -2.1f});
    make_mask_demo(scene, {2.1f, -2.3f});
    make_burst(scene, {0.0f, -5.3f});
    make_ui(scene);
}

void register_sandbox_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(sandbox_scene_name, build_sandbox_scene);
}
