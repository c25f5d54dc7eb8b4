#pragma once

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// A pointing hand that hops: up with a stretch, down, and a squash on landing, in a loop
/// of three segments (keyframe times from the scene). Works on a UI element (moving its
/// anchored position) or on a world object (its world position, move / 520 world units).
class Pointing_hand final : public platform::Behaviour {
public:
    Animation_sequence animation;
    /// Hop height, UI units (world: divided by 520).
    int move = 40;
    /// Horizontal scale at landing and in flight; the vertical scale is its inverse.
    float squash = 1.2f;
    float stretch = 0.85f;
    /// Its UI rect when it is under a canvas, found when created.
    platform::Transform* rectt = nullptr;
    /// The rest height: anchored y (UI) or world y, when created.
    float start = 0.0f;

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void set_shape(float s);
    void set_hop(float h);
};
