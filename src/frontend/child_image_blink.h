#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Image;
}

/// Blinks a child image on and off in a loop of four segments (keyframe times from the
/// scene): hold hidden, fade in, hold shown, fade out.
class Child_image_blink final : public Animation_sequence_component {
public:
    platform::Image* blink = nullptr;

    Child_image_blink();
    void awake() override;
};
