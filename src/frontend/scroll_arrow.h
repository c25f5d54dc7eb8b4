#pragma once

#include "core/animation_sequence_component.h"
#include "core/timer.h"

class Button_state;
class Sound_player;

namespace platform {
class Image;
class Transform;
}  // namespace platform

/// A scroll arrow that nudges outward (the way its rest x points; right for 0) until it is
/// pressed. A press freezes it at its rest position and shrinks it to down_scale while
/// held; the nudge resumes pause_time frames after the release. Keyframe time and looping
/// come from the scene.
class Scroll_arrow final : public Animation_sequence_component {
public:
    /// The arrow picture's rect and image, and the rect of its hit area.
    platform::Transform* image = nullptr;
    platform::Image* image_comp = nullptr;
    platform::Transform* hitbox = nullptr;
    Button_state* button = nullptr;
    /// Press sound (its source, played plainly) and release sound (its second sound).
    Sound_player* audio = nullptr;
    /// Nudge amplitude, UI units.
    float value = 10.0f;
    /// Frames from the release to the nudge resuming.
    int pause_time = 30;
    float down_scale = 0.9f;

    // Run time.
    /// The arrow's anchored x when created.
    float start = 0.0f;
    Timer pause_timer;
    /// The nudge is held at rest.
    bool stop = false;

    void awake() override;
    void update() override;
};
