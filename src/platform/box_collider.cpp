/*
 * Clamps the box's sides at zero and marks the shape dirty only on a real change.
 */
#include "platform/box_collider.h"

#include <algorithm>

namespace platform {

void Box_collider::set_size(glm::vec2 size) {
    size = glm::max(size, glm::vec2(0.0f));
    if (size == size_) return;
    size_ = size;
    mark_shape_dirty();
}

}  // namespace platform
