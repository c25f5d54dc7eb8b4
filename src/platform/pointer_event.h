#pragma once

#include <glm/vec2.hpp>

namespace platform {

/// What a pointer (a finger, or the mouse's left button) did, as handed to a
/// Pointer_handler. Positions are screen pixels, x right, y up from the bottom-left.
struct Pointer_event {
    /// Where the pointer is now.
    glm::vec2 position{0.0f};
    /// Where it went down.
    glm::vec2 press_position{0.0f};
    /// How far it moved since the previous frame.
    glm::vec2 delta{0.0f};
    /// The touch's id, or Event_system::mouse_pointer_id for the mouse.
    int pointer_id = 0;
    /// A drag has begun for this press.
    bool dragging = false;
};

}  // namespace platform
