#pragma once

#include <glm/vec4.hpp>

#include "platform/behaviour.h"

namespace platform {

class Ui_draw_context;
struct Ui_node;

/// Something a canvas draws for a UI element: the base of Image and Text. A graphic is
/// drawn while it is enabled and its object active; it takes pointer hits over its rect
/// when raycast_target is set.
class Graphic : public Behaviour {
public:
    /// RGBA, each 0..1; the alpha is multiplied by the canvas groups above.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Pointer hits on this element's rect stop here (and go to its handler).
    bool raycast_target = true;

    /// Draws the element as laid out in node. Called by the UI's draw pass only.
    virtual void draw(Ui_draw_context& context, const Ui_node& node) = 0;
};

}  // namespace platform
