#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigid_body;

/// One point where two colliders touch, seen from one of them (the "own" collider).
struct Contact_point {
    /// World position of the point, half-way between the two surfaces.
    glm::vec2 point{0.0f};
    /// Unit normal pointing from the other collider toward the own collider.
    glm::vec2 normal{0.0f};
    /// Signed gap between the surfaces at the point; negative while they overlap.
    float separation = 0.0f;
    /// The collider touched.
    Collider* collider = nullptr;
    /// The rigid_body body of the collider touched, nullptr for a static one.
    Rigid_body* rigid_body = nullptr;
    /// The collider the contact was reported to.
    Collider* own_collider = nullptr;
};

}  // namespace platform
