#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Sprite_renderer;
}

/// Blinks a sprite out: seven segments of 7 frames fading out, in, out, in, out, in and out
/// for good. The object stays active at alpha 0.
class Vanish final : public Animation_sequence_component {
public:
    /// When unset at awake, the sprite renderer on this object.
    platform::Sprite_renderer* sprite = nullptr;

    Vanish();
    void awake() override;
};
