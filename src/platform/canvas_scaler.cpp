/*
 * Computes the canvas scale by blending the width and height ratios as logarithms.
 */
#include "platform/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Canvas_scaler::scale_factor(float width, float height) const {
    if (!(width > 0.0f && height > 0.0f && reference_resolution.x > 0.0f &&
          reference_resolution.y > 0.0f))
        return 1.0f;
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    const float log_w = std::log2(width / reference_resolution.x);
    const float log_h = std::log2(height / reference_resolution.y);
    // With ratios 2 across and 0.5 up, a match of 0.5 averages 1 and -1 to 0, giving a factor of
    // 1.
    return std::exp2(log_w + (log_h - log_w) * match);
}

}  // namespace platform
