#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Transform;
}

/// Drops a label in from offset above its rest height with an elastic settle (the score
/// after a point). Started by its owner; keyframe time from the scene.
class Score_drop_animation final : public Animation_sequence_component {
public:
    platform::Transform* rect = nullptr;
    /// Starting height above the rest position, UI units.
    float offset = 30.0f;
    /// The element's anchored y when created.
    float start_y = 0.0f;

    void awake() override;
};
