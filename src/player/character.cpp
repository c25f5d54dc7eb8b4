/*
 * Holds the figure's body and poses it: facing, lean, dash, spring and colour blink. The rotate
 * pivot stores the direction, and set_direction derives front or back and left or right from it,
 * so the pivot has to be turned first. Lean goes on the renderer's parent, mirroring on the
 * renderer itself and squash on the display, which lets the effects combine. jump only begins a
 * dash; the caller completes it by moving to jump_target_point.
 */
#include "player/character.h"

#include "core/transforms.h"
#include "effects/attached_image.h"
#include "effects/figure_sprite_sets.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/raycast_hit.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace {
constexpr glm::vec2 world_up{0.0f, 1.0f};
constexpr glm::vec2 world_right{1.0f, 0.0f};
constexpr glm::vec2 world_left{-1.0f, 0.0f};
}  // namespace

void Character::apply_layout() {
    // The body circle and the middle share one centre above the feet, while the feet box spans the
    // full diameter. With diameter 1 and shadow_height 0.3 that box is 1 by 0.3.
    const glm::vec3 centre{0.0f, diameter * above_floor, 0.0f};
    if (body) body->set_radius(diameter * 0.5f * body_factor);
    if (middle) middle->set_local_position(centre);
    if (body_transform) body_transform->set_local_position(centre);
    if (floor_collider) floor_collider->set_size({diameter, diameter * shadow_height});
}

void Character::change_direction(glm::vec2 direction) {
    // A direction without length is ignored, so the figure keeps its last facing.
    if (!rotate || platform::math::normalized(direction) == glm::vec2(0.0f)) return;
    Transforms::set_sprite_direction(*rotate, direction);
}

bool Character::is_show_front() const {
    if (!rotate) return true;
    // The limit lies just under 90 degrees so that facing exactly sideways shows the front despite
    // rounding.
    return platform::math::angle(glm::vec2(rotate->up()), world_up) > 89.7f;
}

bool Character::turned_right() const {
    if (!rotate) return true;
    return platform::math::angle(glm::vec2(rotate->up()), world_right) < 90.0f;
}

void Character::set_direction() {
    if (!min_sprite_change.elapsed()) return;
    const bool front = is_show_front();
    const bool right = turned_right();
    const bool shown_front = sprites ? sprites->show_front : front;
    // A change of look is held for 4 frames, which stops flicker when the direction hovers near a
    // limit. The comparison needs the old values, so it precedes the updates below.
    if (front != shown_front || right != facing_right) min_sprite_change.start(4);

    if (renderer) renderer->transform().set_local_euler_angles({0.0f, right ? 0.0f : 180.0f, 0.0f});
    facing_right = right;
    if (sprites) sprites->change_front(front);
    for (Attached_image* image : front_images) {
        image->behind = !front;
        if (image->renderer && image->front_sprite && image->back_sprite)
            image->renderer->sprite = front ? image->front_sprite : image->back_sprite;
    }
}

void Character::lean_running(float angle, float velocity_factor, glm::vec2 velocity_direction) {
    platform::Transform* pivot = lean_pivot();
    if (!pivot) return;
    // angle() reads a zero vector as pointing right, which would lean a standing figure
    // fully; a figure without a direction stands upright instead.
    if (platform::math::normalized(velocity_direction) == glm::vec2(0.0f)) {
        pivot->set_local_euler_angles({0.0f, 0.0f, 0.0f});
        return;
    }
    float a = platform::math::angle(velocity_direction, world_right);
    float c = -1.0f;
    if (a > 90.0f) {
        a = platform::math::angle(velocity_direction, world_left);
        c = 1.0f;
    }
    // The lean fades from full when moving sideways to none when moving vertically. At 45 degrees
    // up to the right, f is 0.5, so angle 10 at full velocity_factor gives -5 degrees; the
    // mirrored direction to the left gives +5.
    const float f = platform::math::clamp01((a - 90.0f) / (0.0f - 90.0f));
    pivot->set_local_euler_angles({0.0f, 0.0f, c * f * velocity_factor * angle});
}

void Character::jump(glm::vec2 jump) {
    glm::vec2 travel = jump;
    const float length = glm::length(jump);
    // Too short a jump has no usable direction and would divide by almost zero in the cast, so it
    // becomes no travel at all.
    if (!(length > 1e-5f)) {
        travel = glm::vec2(0.0f);
    } else if (floor_collider) {
        const platform::Transform& feet = floor_collider->transform();
        const glm::vec2 origin =
            glm::vec2(feet.transform_point(glm::vec3(floor_collider->offset(), 0.0f)));
        const glm::vec2 size = floor_collider->size() * glm::abs(glm::vec2(feet.lossy_scale()));
        platform::Raycast_hit hit;
        // The feet box is swept along the path, and a wall shortens the travel to where the box's
        // centre stops.
        if (platform::Engine::get().physics().box_cast(origin, size, 0.0f, jump / length, length,
                                                       wall_layer_mask, hit))
            travel = hit.centroid - origin;
    }

    platform::Transform& own = transform();
    const glm::vec3 position = own.position();
    jump_target_point = position + glm::vec3(travel, 0.0f);
    // The figure stands halfway while its display is stretched over the whole path: travel 2 with
    // diameter 1 gives a y scale of 3, reaching from the starting outline to the landing one.
    own.set_position(position + glm::vec3(travel * 0.5f, 0.0f));
    if (display) {
        Transforms::set_sprite_direction(*display, travel);
        display->set_local_scale({jump_squash, (glm::length(travel) + diameter) / diameter, 1.0f});
    }
}

void Character::update_spring(float t, float squash) {
    if (!display) return;
    // With squash 0.82, s is 0.82 at t = 0, 0.865 at t = 0.5 and 1 at the end. squash must not be
    // 0, as x takes the reciprocal.
    const float s = platform::math::lerp(squash, 1.0f, t * t);
    display->set_local_scale({1.0f / s, s, 1.0f});
}

void Character::blink_red() {
    blink_animation.start();
    set_sprite_rgb(0.0f);
}

void Character::reset_animations() {
    if (display) {
        // The display's rotation is deliberately absent from this reset: Bob's settle turns the
        // display first and then passes through here.
        display->set_local_position(glm::vec3(0.0f));
        display->set_local_scale(glm::vec3(1.0f));
    }
    if (platform::Transform* pivot = lean_pivot()) pivot->set_local_euler_angles(glm::vec3(0.0f));
}

void Character::do_update() {
    blink_animation.update();
    if (sprites) sprites->do_update(float_animation_frames);
}

void Character::awake() {
    // Cleared first so that a repeated awake does not list images twice.
    front_images.clear();
    game_object().get_all_in_children<Attached_image>(front_images, true);

    blink_animation.keyframe_times = {1, 2};
    blink_animation.unscaled = true;
    blink_animation.start_callback = [this] { set_sprite_rgb(0.0f); };
    // The first keyframe holds the colour at 0 for 1 frame, and the second raises it back to 1
    // over 2 frames.
    blink_animation.next_keyframe();
    blink_animation.next_keyframe([this](float t) { set_sprite_rgb(t); });
}

platform::Transform* Character::lean_pivot() const {
    return renderer ? renderer->transform().parent() : nullptr;
}

void Character::set_sprite_rgb(float value) {
    if (!renderer) return;
    // Alpha is left alone, because Bob's invincibility blinking controls it on the same renderer.
    renderer->color.x = value;
    renderer->color.y = value;
    renderer->color.z = value;
}
