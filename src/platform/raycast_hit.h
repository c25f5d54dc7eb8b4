#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigid_body;

/// The first collider met by a ray or a moving shape (Physics::raycast, circle_cast, box_cast).
struct Raycast_hit {
    Collider* collider = nullptr;
    /// The hit collider's rigid_body body, nullptr for a static one.
    Rigid_body* rigid_body = nullptr;
    /// World point where the shapes first touch (on the hit collider's surface).
    glm::vec2 point{0.0f};
    /// Unit surface normal of the hit collider at point, pointing back toward the caster.
    glm::vec2 normal{0.0f};
    /// Distance travelled along the direction until the hit, in world units.
    float distance = 0.0f;
    /// distance as a fraction of the distance asked for, 0..1.
    float fraction = 0.0f;
    /// Where the cast shape's centre is when it first touches (the ray's point for a ray).
    glm::vec2 centroid{0.0f};
};

}  // namespace platform
