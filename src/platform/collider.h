#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "platform/behaviour.h"
#include "platform/contact_point.h"

class b2Body;
class b2Fixture;

namespace platform {

class Physics;
class Rigid_body;

/// A 2D shape that takes part in physics: the base of Circle_collider and Box_collider.
///
/// While enabled on an active object it is in the engine's physics world, attached to the
/// nearest Rigid_body on its object or above it (static when there is none), and filtered
/// with its own object's layer. Its placement follows its transform (position, z rotation,
/// scale) relative to that body. Changes made here or to transforms reach the world before
/// the next step or query. Collisions and trigger overlaps are reported to the behaviours
/// on its object and on its rigid_body body's object (see Behaviour and Physics::step).
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Centre of the shape in the object's local space (scaled with the object).
    glm::vec2 offset() const { return offset_; }
    void set_offset(glm::vec2 offset);

    /// A trigger reports overlaps (on_trigger_enter / on_trigger_stay) and never pushes.
    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);

    /// Surface friction, default 0. Two colliders touch with sqrt(a × b).
    float friction() const { return friction_; }
    void set_friction(float friction);
    /// Bounciness 0..1, default 1 (lossless). Two colliders touch with a × b, so a
    /// collider with 0 never bounces, whatever it meets.
    float restitution() const { return restitution_; }
    void set_restitution(float restitution);

    /// The rigid_body body this collider belongs to: the nearest one on its object or above it,
    /// or nullptr for a static collider.
    Rigid_body* rigid_body() const;
    /// In the physics world now (enabled, active, its rigid_body body live, and synced).
    bool in_world() const { return fixture_ != nullptr; }

    /// Copies the points where this collider touches non-trigger colliders, as of the last
    /// step, into out. Returns how many were written (at most out.size()). Normals point
    /// from the other collider toward this one.
    int get_contacts(std::span<Contact_point> out) const;

    /// Whether a point in the object's own space (before its scale and rotation) lies inside
    /// the shape, edges included: within radius of the offset, or within the box centred on
    /// it. Needs no physics world; UI hit tests use it with element-space points.
    bool overlap_local_point(glm::vec2 local_point) const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    enum class Shape { circle, box };
    explicit Collider(Shape shape) : shape_(shape) {}
    /// A size or radius changed: the world picks it up before the next step or query.
    void mark_shape_dirty() { shape_dirty_ = true; }

    float radius_ = 0.5f;
    glm::vec2 size_{1.0f, 1.0f};

private:
    friend class Physics;

    /// Where the shape sits relative to the body it is attached to.
    struct Placement {
        glm::vec2 center{0.0f};
        float angle = 0.0f;  // radians
        glm::vec2 half_extents{0.0f};
        float radius = 0.0f;
        bool operator==(const Placement&) const = default;
    };

    Shape shape_;
    glm::vec2 offset_{0.0f};
    bool trigger_ = false;
    float friction_ = 0.0f;
    float restitution_ = 1.0f;

    Physics* physics_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* static_body_ = nullptr;  // owned when the collider is static
    Rigid_body* attached_ = nullptr;
    Placement placement_;
    std::uint64_t serial_ = 0;  // new each time it joins the world
    std::uint32_t seen_version_ = 0;
    int registry_index_ = -1;
    int layer_seen_ = 0;
    bool shape_dirty_ = true;
};

}  // namespace platform
