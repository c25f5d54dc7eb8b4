#pragma once

#include "core/animation_sequence_component.h"

/// Floats its object up and down by height around the local height it was made at, one
/// wave per loop of its sequence (keyframe time from the scene).
class World_hover final : public Animation_sequence_component {
public:
    /// Amplitude, local units.
    float height = 0.1f;
    /// The local y when created.
    float start_y = 0.0f;

    World_hover();
    void awake() override;
};
