#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/animation_sequence.h"
#include "core/timer.h"
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace platform {
class Box_collider;
class Circle_collider;
class Rigid_body;
class Sprite_renderer;
class Transform;
}  // namespace platform

class Attached_image;
class Figure_sprite_sets;

/// The body of every figure on the floor (the player, each ghost, the chef): its layout,
/// which way it faces and how that picks and mirrors its sprites, leaning while running,
/// squash and stretch, a dash that stops at walls, and the hit flash. It moves nothing by
/// itself; its owner calls it.
///
/// The object's own position is the figure's floor point. Expected layout below it:
/// the feet box `floor_collider`; `display`, the squash container, with a Keep_upright
/// directly below it, then the lean pivot, then `renderer` (the sprite, mirrored by a half
/// turn about y); `middle` and `body_transform` (holding `body`) at diameter × above_floor;
/// the facing pivot `rotate`; and `plus_one_point` for score pop-ups.
class Character final : public platform::Behaviour {
public:
    platform::Transform* plus_one_point = nullptr;
    platform::Box_collider* floor_collider = nullptr;
    platform::Transform* display = nullptr;
    platform::Transform* middle = nullptr;
    platform::Sprite_renderer* renderer = nullptr;
    Figure_sprite_sets* sprites = nullptr;
    platform::Transform* body_transform = nullptr;
    platform::Circle_collider* body = nullptr;
    platform::Rigid_body* rigid_body = nullptr;
    platform::Transform* rotate = nullptr;

    /// Child images drawn behind the figure while it shows its back, in front otherwise.
    std::vector<Attached_image*> front_images;
    /// Where the current dash ends.
    glm::vec3 jump_target_point{0.0f};
    /// Size of the figure in world units.
    float diameter = 1.0f;
    /// Height of the middle point, as a fraction of diameter.
    float above_floor = 0.5f;
    /// Depth of the feet box, as a fraction of diameter.
    float shadow_height = 0.25f;
    /// Body collider radius as a fraction of the radius.
    float body_factor = 1.0f;
    /// Shortest time between two changes of facing.
    Timer min_sprite_change{4};
    /// The sprite faces right (not mirrored).
    bool facing_right = true;
    /// The hit flash; runs on the unscaled clock so it plays through freeze frames.
    Animation_sequence blink_animation;

    // Match values. The match controller owns them; until it hands them over, the owner or
    // the scene builder sets them here.

    /// Layers a dash stops at (the walls).
    platform::Layer_mask wall_layer_mask = 0;
    /// Thinning across a dash (display x scale while dashing).
    float jump_squash = 0.7f;
    /// Authored frames per sprite image of the frame animation.
    int float_animation_frames = 4;

    /// diameter × 0.5.
    float radius() const { return diameter * 0.5f; }

    /// Applies the layout relations to the scene parts: body radius = diameter × 0.5 ×
    /// body_factor; middle and body_transform at (0, diameter × above_floor, 0); feet box
    /// (diameter, diameter × shadow_height). Builders call it after setting the sizes.
    void apply_layout();

    /// Turns the facing pivot about z so that its up axis points along direction. A zero
    /// direction leaves the facing as it is.
    void change_direction(glm::vec2 direction);
    /// Picks front or back sprites, mirroring and front images from the facing pivot,
    /// unless a change happened less than 4 frames ago (the request is then dropped).
    void set_direction();
    /// The facing pivot points more than 89.7° away from world up: sideways or down.
    bool is_show_front() const;
    /// The facing pivot points less than 90° away from world right (up and down are left).
    bool turned_right() const;
    /// Tilts the lean pivot by up to angle degrees: full when running sideways, none when
    /// running up or down, scaled by velocity_factor; right leans clockwise. A zero
    /// direction gives no tilt.
    void lean_running(float angle, float velocity_factor, glm::vec2 velocity_direction);
    /// Starts a dash along jump: the feet box is swept against the wall layers and the dash
    /// ends where it first touches a wall (else after the whole vector). Sets
    /// jump_target_point, moves the figure half-way at once and stretches `display` to
    /// cover the path. The owner moves the figure to jump_target_point later.
    void jump(glm::vec2 jump);
    /// Squash with a spring: s = lerp(squash, 1, t²) (t clamped), display scale
    /// (1/s, s, 1), which keeps the area.
    void update_spring(float t, float squash);
    /// Starts the hit flash: the sprite goes black at once (alpha kept) and returns to full
    /// colour over the next 3 frames.
    void blink_red();
    /// Display back at rest (position 0, scale 1) and the lean pivot upright.
    void reset_animations();
    /// The per-frame step: advances the hit flash, then the sprite frame animation.
    void do_update();

    /// Collects the front images and builds the hit flash.
    void awake() override;

private:
    /// The sprite's parent, tilted for leaning.
    platform::Transform* lean_pivot() const;
    void set_sprite_rgb(float value);
};
