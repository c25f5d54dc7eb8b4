#pragma once

#include "platform/collider.h"

namespace platform {

/// A circle collider: radius in the object's local units, scaled by its largest scale axis.
class Circle_collider final : public Collider {
public:
    Circle_collider() : Collider(Shape::circle) {}

    float radius() const { return radius_; }
    /// Sets the radius (world units before scale); negative values count as 0.
    void set_radius(float radius);
};

}  // namespace platform
