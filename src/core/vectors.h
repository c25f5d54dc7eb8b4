#pragma once

#include <glm/glm.hpp>

#include "platform/behaviour.h"

/// Direction and angle utilities on the floor plane. Angles are degrees, positive
/// counter-clockwise.
namespace Vectors {

/// direction turned toward target by angle_speed degrees, or target itself when it is less
/// than angle_speed away.
glm::vec2 rotate_toward(glm::vec2 direction, glm::vec2 target, float angle_speed);
/// The axis direction (right, up, left, down) nearest to vector; ties at 45° go to the
/// horizontal axis, except +135° (down-left) which goes down.
glm::vec2 nearest_axis(glm::vec2 vector);
/// Midpoint, as point1 + (point2 − point1) × 0.5.
glm::vec3 point_between(glm::vec3 point1, glm::vec3 point2);
/// Midpoint, as (vector1 − vector2) / 2 + vector2 (rounds differently from point_between).
glm::vec3 vector_between(glm::vec3 vector1, glm::vec3 vector2);
/// other lies inside the pie slice of 2 × half_angle around collider's local up axis, at
/// any distance (positions and axis taken in 2D).
bool in_pie_slice(const platform::Behaviour& collider, float half_angle,
                  const platform::Behaviour& other);

}  // namespace Vectors
