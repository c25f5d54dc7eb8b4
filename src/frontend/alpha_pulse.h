#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Image;
class Sprite_renderer;
}  // namespace platform

/// Pulses the alpha of its image (or, without one, its sprite) between base_alpha and 1 in
/// a loop of four segments (keyframe times from the scene): hold, up, hold, down. With
/// disable set, the object hides at the end of the current pulse and disable clears.
class Alpha_pulse final : public Animation_sequence_component {
public:
    float base_alpha = 0.3f;
    /// When both are unset at awake, the image or sprite renderer on this object.
    platform::Image* image = nullptr;
    platform::Sprite_renderer* sprite = nullptr;
    /// Hide after the running pulse.
    bool disable = false;

    Alpha_pulse();
    void awake() override;

private:
    void set_alpha(float alpha) const;
};
