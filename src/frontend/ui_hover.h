#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Transform;
}

/// Floats a UI element up and down by value around the height it was made at, one wave
/// per loop of its sequence (keyframe time from the scene).
class Ui_hover final : public Animation_sequence_component {
public:
    platform::Transform* rect = nullptr;
    /// Amplitude, UI units.
    float value = 10.0f;
    /// The element's anchored y when created.
    float start_y = 0.0f;

    Ui_hover();
    void awake() override;
};
