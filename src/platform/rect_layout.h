#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/transform.h"

namespace platform {

/// Where a UI element sits inside its parent's rect.
struct Rect_placement {
    /// The element's pivot in the parent's space (reference units).
    glm::vec2 pivot_position{0.0f};
    /// The element's size in reference units.
    glm::vec2 size{0.0f};
    /// The element's rect in its own space, whose origin is its pivot.
    Rect local_rect;
};

/// The rect arithmetic of UI layout: anchors, pivot, anchored position and size delta.
/// Every element has its own space with the origin at its pivot; the canvas's space has
/// the origin at the screen's bottom-left corner.
class Rect_layout final {
public:
    /// The point of the parent rect the anchored position is measured from: the point of
    /// the anchor box at the element's pivot fraction.
    static glm::vec2 anchor_reference(const Rect& parent_rect, const Rect_data& data);
    /// Places an element with the given layout data in a parent rect (both in the parent's
    /// space).
    static Rect_placement place(const Rect& parent_rect, const Rect_data& data);
    /// The 2D affine map from an element's space to its parent's: translation to the pivot,
    /// then the element's rotation and scale, projected on the screen plane (so a z turn
    /// rotates, a half turn about y mirrors).
    static glm::mat3 local_matrix(glm::vec2 pivot_position, const glm::quat& rotation,
                                  glm::vec3 scale);
    /// Applies an affine 2D map to a point.
    static glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
        return glm::vec2(m[0]) * p.x + glm::vec2(m[1]) * p.y + glm::vec2(m[2]);
    }
    /// The inverse of an affine 2D map; false (and out untouched) when it is singular.
    static bool invert(const glm::mat3& m, glm::mat3& out);
    /// The axis-aligned box around a rect mapped by m.
    static Rect bounds(const glm::mat3& m, const Rect& rect);
};

}  // namespace platform
