#pragma once

#include <glm/vec2.hpp>

/// A recorded anchored position of a UI element, one stop of a path.
struct Path_stop {
    glm::vec2 point{0.0f};
};
