/*
 * Turns a mask's shape into an outline in world space and keeps the mask registered with the
 * renderer while it is enabled. Rectangle and ellipse come from the local rectangle, the polygon
 * straight from its points, and the object's matrix carries the corners to the world.
 * Sprite_renderer::draw clips to that outline and compares world_center values to find the nearest
 * mask.
 */
#include "platform/sprite_mask.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/transform.h"

namespace platform {

// Both components must be positive to count: (2, 0) falls back to the sprite's whole size, not
// just its height.
glm::vec2 Sprite_mask::local_size() const {
    if (size.x > 0.0f && size.y > 0.0f) return size;
    return sprite ? sprite->world_size : glm::vec2(1.0f, 1.0f);
}

glm::vec2 Sprite_mask::local_min() const {
    const glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f, 0.5f);
    return -pivot * local_size();
}

int Sprite_mask::world_outline(glm::vec2* out, int capacity) const {
    const glm::mat4& m = transform().local_to_world();
    auto to_world = [&m](glm::vec2 p) {
        return glm::vec2(m[0][0] * p.x + m[1][0] * p.y + m[3][0],
                         m[0][1] * p.x + m[1][1] * p.y + m[3][1]);
    };
    const glm::vec2 lo = local_min();
    const glm::vec2 extent = local_size();
    switch (shape) {
        case Shape::rectangle: {
            if (capacity < 4) return 0;
            out[0] = to_world(lo);
            out[1] = to_world({lo.x + extent.x, lo.y});
            out[2] = to_world(lo + extent);
            out[3] = to_world({lo.x, lo.y + extent.y});
            return 4;
        }
        case Shape::polygon: {
            const int n = static_cast<int>(points.size());
            // An outline that does not fit gives 0 instead of a cut-off one, which would be a
            // different shape.
            if (n < 3 || n > capacity) return 0;
            for (int i = 0; i < n; ++i)
                out[i] = to_world(points[static_cast<std::size_t>(i)]);
            return n;
        }
        case Shape::ellipse:
        default: {
            const int n = std::clamp(ellipse_segments, 3, max_points);
            if (n > capacity) return 0;
            const glm::vec2 center = lo + extent * 0.5f;
            const glm::vec2 radius = extent * 0.5f;
            // Corners on the ellipse would cut inside it between them; pushing them out to
            // the polygon of equal area keeps the hole's size true.
            const float step = 2.0f * math::pi / static_cast<float>(n);
            // A circle has step / sin(step) times the area of its inscribed polygon, so the radius
            // grows by the root of that: about 1.002 for 40 corners, 1.56 for 3. Having at least 3
            // corners keeps the sine positive.
            const float grow = std::sqrt(step / std::sin(step));
            for (int i = 0; i < n; ++i) {
                const float a = step * static_cast<float>(i);
                out[i] = to_world(center + radius * grow * glm::vec2(std::cos(a), std::sin(a)));
            }
            return n;
        }
    }
}

glm::vec2 Sprite_mask::world_center() const {
    const glm::vec2 c = local_min() + local_size() * 0.5f;
    const glm::vec3 w = transform().transform_point({c.x, c.y, 0.0f});
    return {w.x, w.y};
}

void Sprite_mask::on_enable() {
    renderer_ = &Engine::get().renderer();
    renderer_->add_mask(*this);
}

// The mask leaves the same renderer it was added to; clearing the pointer makes a repeated call do
// nothing.
void Sprite_mask::on_disable() {
    if (renderer_) renderer_->remove_mask(*this);
    renderer_ = nullptr;
}

}  // namespace platform
