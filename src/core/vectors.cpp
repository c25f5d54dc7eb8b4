/*
 * Stateless 2D angle helpers and two midpoint formulas; the z of a position plays no part in the
 * angle tests.
 */
#include "core/vectors.h"

#include <cmath>

#include "platform/math.h"
#include "platform/transform.h"

namespace Vectors {

glm::vec2 rotate_toward(glm::vec2 direction, glm::vec2 target, float angle_speed) {
    const float a = platform::math::signed_angle(direction, target);
    // Prevents overshooting. This branch also hands over target's length, while turning keeps the
    // length of direction.
    if (angle_speed > std::abs(a)) return target;
    return platform::math::rotate(direction, platform::math::sign(a) * angle_speed);
}

glm::vec2 nearest_axis(glm::vec2 vector) {
    // Measured from vector to the right axis, so the signs look reversed: (0, 1) gives -90, fails
    // all three tests and falls through to up, while (0, -1) gives +90 and returns down.
    const float a = platform::math::signed_angle(vector, glm::vec2(1.0f, 0.0f));
    if (std::abs(a) <= 45.0f) return {1.0f, 0.0f};
    if (a > 45.0f && a <= 135.0f) return {0.0f, -1.0f};
    if (std::abs(a) > 135.0f) return {-1.0f, 0.0f};
    return {0.0f, 1.0f};
}

glm::vec3 point_between(glm::vec3 point1, glm::vec3 point2) {
    return point1 + (point2 - point1) * 0.5f;
}

glm::vec3 vector_between(glm::vec3 vector1, glm::vec3 vector2) {
    return (vector1 - vector2) / 2.0f + vector2;
}

bool in_pie_slice(const platform::Behaviour& collider, float half_angle,
                  const platform::Behaviour& other) {
    const platform::Transform& from = collider.transform();
    const glm::vec2 offset = glm::vec2(other.transform().position()) - glm::vec2(from.position());
    return platform::math::angle(offset, glm::vec2(from.up())) < half_angle;
}

}  // namespace Vectors
