#pragma once

#include "core/animation_sequence_component.h"

/// A sparkle: grows from 0.3 to full size while turning by angle / 2, then shrinks back
/// while turning on to angle, and ends at size 0 (two segments, times from the scene).
class Sparkle final : public Animation_sequence_component {
public:
    /// Total turn, degrees, starting from 45.
    float angle = 90.0f;

    void awake() override;

private:
    void set_pose(float scale, float z_degrees);
};
