#pragma once

#include <glm/glm.hpp>

#include "platform/collider.h"

namespace platform {

/// A box collider: full width and height in the object's local units, turned with the
/// object's z rotation and scaled with it.
class Box_collider final : public Collider {
public:
    Box_collider() : Collider(Shape::box) {}

    glm::vec2 size() const { return size_; }
    /// Sets the full size (world units before scale); negative sides count as 0.
    void set_size(glm::vec2 size);
};

}  // namespace platform
