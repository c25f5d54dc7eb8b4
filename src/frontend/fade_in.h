#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Image;
class Sprite_renderer;
}  // namespace platform

/// Fades the sprite renderer (or, without one, the image) of its object in to the alpha it
/// had when created, or out from it, over frames; with delay, after 2 frames at alpha 0.
class Fade_in final : public Animation_sequence_component {
public:
    int frames = 6;
    bool delay = true;
    /// Becomes start_on_enable when created.
    bool start_on_enable_override = true;
    /// The running or next fade goes in (else out).
    bool fade_in = true;
    /// Found on this object when created.
    platform::Sprite_renderer* sprite = nullptr;
    platform::Image* image = nullptr;
    /// The alpha when created: the full alpha of the fade.
    float start_alpha = 1.0f;

    void awake() override;
    /// Enabling always fades in.
    void on_enable() override;

    void start_fade_in();
    void start_fade_out();

private:
    void set_alpha(float alpha) const;
};
