#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/ui_node.h"

namespace platform {

class Canvas_scaler;

/// The root of a UI hierarchy, drawn over the whole screen after the world. Its children
/// are laid out by their rect data (Transform::rect) in reference units; a Canvas_scaler
/// on the same object sets how many screen pixels one unit covers (else one).
///
/// Canvases draw in sort_order (higher on top; ties by creation). A canvas below another
/// canvas is laid out as a plain element of the outer one.
class Canvas final : public Behaviour {
public:
    int sort_order = 0;

    void on_enable() override;
    void on_disable() override;

    /// Lays out every active element below the canvas for a screen of width × height
    /// pixels: fills nodes() and each element's Transform::screen_rect.
    void layout(int width, int height);
    /// The elements of the last layout, in draw order; the canvas itself is first.
    const std::vector<Ui_node>& nodes() const { return nodes_; }
    /// Screen pixels per reference unit at the last layout.
    float scale_factor() const { return scale_; }
    /// The canvas's size in reference units at the last layout.
    glm::vec2 size() const { return size_; }
    /// Reference units per world unit of a sprite (from the scaler; 100 without one).
    float reference_pixels_per_unit() const;
    /// True when an enabled canvas sits above this one (it then draws as part of that one).
    bool nested() const;

private:
    void add_children(int index);

    std::vector<Ui_node> nodes_;
    float scale_ = 1.0f;
    glm::vec2 size_{0.0f};
};

}  // namespace platform
