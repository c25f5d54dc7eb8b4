#pragma once

#include <glm/mat3x3.hpp>

#include "platform/transform.h"

namespace platform {

class Canvas;
class Game_object;
class Graphic;

/// One laid-out UI element of a canvas, as the last layout found it. A canvas lists its
/// nodes in draw order: parents before children, earlier siblings first.
struct Ui_node {
    Game_object* object = nullptr;
    const Canvas* canvas = nullptr;
    /// The first graphic (Image, Text) on the object, enabled or not; may be null.
    Graphic* graphic = nullptr;
    /// Index of the parent's node in the canvas's list; -1 for the canvas itself.
    int parent = -1;
    /// Maps the element's space (origin at its pivot, reference units) to screen pixels
    /// (x right, y up from the bottom-left corner).
    glm::mat3 to_screen{1.0f};
    /// The element's rect in its own space.
    Rect rect;
    /// Product of the alphas of the canvas groups on it and above it.
    float alpha = 1.0f;
    /// No canvas group on it or above it turned these off.
    bool blocks_raycasts = true;
    bool interactable = true;
};

}  // namespace platform
