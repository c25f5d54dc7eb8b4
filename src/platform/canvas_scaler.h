#pragma once

#include <glm/vec2.hpp>

#include "platform/behaviour.h"

namespace platform {

/// Scales a canvas with the screen: UI is laid out in reference units, and one reference
/// unit covers scale_factor screen pixels. Put it on the canvas's object.
class Canvas_scaler final : public Behaviour {
public:
    /// The screen size the UI was designed for, in reference units.
    glm::vec2 reference_resolution{800.0f, 600.0f};
    /// 0 follows the width, 1 the height; between, a blend on a logarithmic scale.
    float match_width_or_height = 0.0f;
    /// Reference units per world unit of a sprite (native sizes, sliced borders).
    float reference_pixels_per_unit = 100.0f;

    /// Screen pixels per reference unit on a screen of width × height pixels:
    /// 2^lerp(log2(width / ref_w), log2(height / ref_h), match). 1 for empty sizes.
    float scale_factor(float width, float height) const;
};

}  // namespace platform
