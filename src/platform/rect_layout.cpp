/*
 * Turns anchors, pivot and size delta into a pivot point and a local rect, then builds, inverts
 * and bounds the affine maps between such spaces. place takes its pivot position from
 * anchor_reference, and local_matrix puts a pivot like that in its translation column. No state is
 * kept between calls.
 */
#include "platform/rect_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

glm::vec2 Rect_layout::anchor_reference(const Rect& parent_rect, const Rect_data& data) {
    const glm::vec2 size(parent_rect.width, parent_rect.height);
    const glm::vec2 lo = parent_rect.min() + data.anchor_min * size;
    const glm::vec2 hi = parent_rect.min() + data.anchor_max * size;
    return lo + (hi - lo) * data.pivot;
}

Rect_placement Rect_layout::place(const Rect& parent_rect, const Rect_data& data) {
    const glm::vec2 parent_size(parent_rect.width, parent_rect.height);
    const glm::vec2 anchor_span = (data.anchor_max - data.anchor_min) * parent_size;
    Rect_placement out;
    // With equal anchors the span is zero and size_delta is the whole size; with anchors 0 and 1
    // in a parent 200 wide, a size_delta of -20 gives 180.
    out.size = anchor_span + data.size_delta;
    out.pivot_position = anchor_reference(parent_rect, data) + data.anchored_position;
    const glm::vec2 lo = -data.pivot * out.size;
    out.local_rect = Rect{lo.x, lo.y, out.size.x, out.size.y};
    return out;
}

glm::mat3 Rect_layout::local_matrix(glm::vec2 pivot_position, const glm::quat& rotation,
                                    glm::vec3 scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(r[0].x * scale.x, r[0].y * scale.x, 0.0f);
    m[1] = glm::vec3(r[1].x * scale.y, r[1].y * scale.y, 0.0f);
    m[2] = glm::vec3(pivot_position, 1.0f);
    return m;
}

bool Rect_layout::invert(const glm::mat3& m, glm::mat3& out) {
    const float a = m[0].x, b = m[0].y, c = m[1].x, d = m[1].y;
    const float det = a * d - b * c;
    // The negated comparison also refuses a NaN determinant.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float inv = 1.0f / det;
    glm::mat3 r(1.0f);
    r[0] = glm::vec3(d * inv, -b * inv, 0.0f);
    r[1] = glm::vec3(-c * inv, a * inv, 0.0f);
    const glm::vec2 t(m[2]);
    // The old translation goes through the inverted 2x2 part and is negated.
    r[2] = glm::vec3(-(glm::vec2(r[0]) * t.x + glm::vec2(r[1]) * t.y), 1.0f);
    out = r;
    return true;
}

Rect Rect_layout::bounds(const glm::mat3& m, const Rect& rect) {
    // A turn or a negative scale can make any corner the extreme one, so all four are mapped.
    const glm::vec2 corners[4] = {apply(m, rect.min()), apply(m, {rect.x + rect.width, rect.y}),
                                  apply(m, rect.max()), apply(m, {rect.x, rect.y + rect.height})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace platform
