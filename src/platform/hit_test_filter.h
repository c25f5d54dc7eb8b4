#pragma once

#include <glm/vec2.hpp>

namespace platform {

/// Narrows pointer hits to a custom shape. Implement it on a Behaviour of a UI element's
/// object: a hit on that element, or on any element below it, counts only where every
/// live filter on the way accepts it; a refused hit passes on to what lies beneath.
class Hit_test_filter {
public:
    virtual ~Hit_test_filter() = default;
    /// screen_point in screen pixels; local_point the same point in the filter's element
    /// space (reference units, origin at the element's pivot).
    virtual bool accepts_hit(glm::vec2 screen_point, glm::vec2 local_point) const = 0;
};

}  // namespace platform
