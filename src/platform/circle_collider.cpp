/*
 * Clamps the radius at zero and marks the shape dirty only when it changes.
 */
#include "platform/circle_collider.h"

#include <algorithm>

namespace platform {

void Circle_collider::set_radius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    mark_shape_dirty();
}

}  // namespace platform
