#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/behaviour.h"

class b2Body;

namespace platform {

class Physics;

/// How a rigid_body body moves: dynamic bodies are pushed by contacts, kinematic ones follow
/// their velocity and push dynamic bodies without being pushed.
enum class Body_type { dynamic, kinematic };

/// Makes its object a moving body of the physics world. Colliders on the object and below
/// it (down to the next Rigid_body) belong to it, and are out of the world while it is
/// disabled. No gravity, never sleeps.
///
/// Moving the object's transform by code teleports the body before the next step; after
/// each step the body writes its position (and z rotation, unless fixed) back to the
/// transform. Settings may be changed at any time except inside a Box2D callback, which
/// game code never sees.
class Rigid_body final : public Behaviour {
public:
    ~Rigid_body() override;

    Body_type body_type() const { return type_; }
    void set_body_type(Body_type type);

    /// Linear velocity in world units per second. Kept while the body is out of the world.
    glm::vec2 velocity() const;
    void set_velocity(glm::vec2 velocity);

    /// World position of the body (its object's position once the world is in sync).
    glm::vec2 position() const;

    /// Contacts cannot turn the body (default true).
    bool fixed_rotation() const { return fixed_rotation_; }
    void set_fixed_rotation(bool fixed);

    /// Continuous collision against other moving bodies too, for fast small bodies (the
    /// ball). Every body already gets it against static colliders.
    bool bullet() const { return bullet_; }
    void set_bullet(bool bullet);

    /// Mass in kilograms (default 1), spread over its non-trigger colliders. Only dynamic
    /// bodies use it. Values <= 0 count as 1.
    float mass() const { return mass_; }
    void set_mass(float mass);

    /// In the physics world now (enabled, active and synced).
    bool in_world() const { return body_ != nullptr; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Physics;

    Body_type type_ = Body_type::dynamic;
    glm::vec2 velocity_{0.0f};
    float mass_ = 1.0f;
    bool fixed_rotation_ = true;
    bool bullet_ = false;

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::uint32_t seen_version_ = 0;
    glm::vec2 written_position_{0.0f};
    float written_angle_ = 0.0f;
    int registry_index_ = -1;
    bool mass_dirty_ = true;
    bool moved_ = false;
};

}  // namespace platform
