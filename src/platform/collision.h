#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/contact_point.h"

namespace platform {

class Collider;
class Rigid_body;

/// A collision that began during the last physics step, as one of its two parties sees it
/// (the receiver). Passed to Behaviour::on_collision_enter; valid only during that call.
struct Collision {
    /// The other collider, and its rigid_body body (nullptr for a static one).
    Collider* collider = nullptr;
    Rigid_body* rigid_body = nullptr;
    /// The receiver's own collider, and its rigid_body body (nullptr for a static one).
    Collider* own_collider = nullptr;
    Rigid_body* own_rigid_body = nullptr;
    /// Velocity of the other body relative to the receiver's (other minus own), in world
    /// units per second, as it was when the two first touched.
    glm::vec2 relative_velocity{0.0f};
    /// The contact points at first touch (1 or 2). Their normals point from the other
    /// collider toward the receiver.
    int contact_count = 0;
    std::array<Contact_point, 2> contacts{};

    /// Normal of the first contact: from the other collider toward the receiver.
    glm::vec2 normal() const { return contacts[0].normal; }
};

}  // namespace platform
