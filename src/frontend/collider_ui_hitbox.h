#pragma once

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/hit_test_filter.h"

namespace platform {
class Collider;
}

/// Narrows the pointer hits of its UI element to the shape of the 2D collider on the same
/// object, given in the element's own space (reference units, origin at the pivot). The
/// collider is made a trigger so it never pushes anything.
class Collider_ui_hitbox final : public platform::Behaviour, public platform::Hit_test_filter {
public:
    /// Found on this object when created.
    platform::Collider* collider = nullptr;

    void awake() override;
    /// Only points inside the collider; everything is refused without an enabled one.
    /// Canvases draw in screen space with no event camera, so no camera test is needed.
    bool accepts_hit(glm::vec2 screen_point, glm::vec2 local_point) const override;
};
