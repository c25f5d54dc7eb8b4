#pragma once

#include <glm/vec2.hpp>

namespace platform {
class Audio_clip;
struct Sprite;
}  // namespace platform

/// The tuning of one ball kind: its pictures, size, speed, arc, bounce sound and the special
/// rules of the power-up kinds. The ball holds the normal kind; the power-up swaps in the
/// others. A settings object is shared and borrowed, never owned by the ball.
class Ball_settings final {
public:
    /// The ball in flight, its shadow, the waiting (serve) look and its shadow, and the
    /// squashed ball shown at hits.
    const platform::Sprite* normal = nullptr;
    const platform::Sprite* shadow = nullptr;
    const platform::Sprite* start = nullptr;
    const platform::Sprite* start_shadow = nullptr;
    const platform::Sprite* squash = nullptr;
    /// Icons of this kind, in the arena and in the HUD.
    const platform::Sprite* power_up_icon = nullptr;
    const platform::Sprite* power_up_icon_ui = nullptr;
    /// Trail width and texture-advance factors.
    float trail_factor = 1.0f;
    float trail_v_factor = 1.0f;
    /// Radius of all three ball colliders, world units.
    float radius = 0.075f;
    /// Base sprite size for the motion blur.
    glm::vec2 size{0.768f, 0.656f};
    /// Height of the visible ball at a floor contact.
    float floor_offset = 0.13f;
    /// Speed on the floor plane, world units per second.
    float speed = 12.0f;
    /// Height of the arc above floor_offset.
    float peak_offset = 0.87f;
    /// Volume and clip of the bounce sound.
    float ball_volume = 0.95f;
    platform::Audio_clip* ball_clip = nullptr;
    /// Twice as many wall hits before the ball is lost.
    bool double_x = false;
    /// Keeps its course at ghost contacts, except at the big ghost.
    bool iron = false;
    /// Homes in on ghosts.
    bool honing = false;
    /// Bobs smoothly instead of bouncing, without a bounce sound.
    bool floating = false;
};
