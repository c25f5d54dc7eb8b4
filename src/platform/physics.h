#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/contact_point.h"
#include "platform/raycast_hit.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
class b2World;

namespace platform {

class Behaviour;
class Collider;
class Game_object;
class Physics_listener;
class Rigid_body;

/// A set of physics layers, one bit per layer index.
using Layer_mask = std::uint32_t;

/// The 2D physics world (Box2D; world units are metres). Zero gravity, and it never steps
/// by itself: game code calls step(), normally with 1/60 s per tick.
///
/// Colliders and rigid_body bodies join the world when enabled and leave it when disabled,
/// deactivated or destroyed. Named layers (up to 32) and a symmetric collision matrix
/// decide which colliders meet; queries filter by a layer mask instead.
///
/// Contacts are copied out of Box2D while it steps and reported after the step returns,
/// so handlers may enable, disable, move or destroy anything. Box2D callbacks never reach
/// game code.
class Physics final {
public:
    static constexpr int max_layers = 32;
    static constexpr Layer_mask all_layers = 0xffffffffu;

    Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    /// Every collider and body must have left the world (scenes are torn down first).
    ~Physics();

    // --- Layers -------------------------------------------------------------------------

    /// Registers a layer name and returns its index; a known name returns its index.
    /// Layer 0 is "default". Returns -1 (and asserts) when all 32 are taken.
    int add_layer(std::string_view name);
    /// Index of a registered layer, or -1.
    int layer_index(std::string_view name) const;
    /// Name of a layer index, empty for an unregistered one.
    const std::string& layer_name(int layer) const;
    /// The mask of one layer index (0 for an index outside 0..31).
    static Layer_mask mask_of(int layer);
    /// The mask of a registered layer name, 0 for an unknown name.
    Layer_mask layer_mask(std::string_view name) const;
    /// Whether colliders of layers a and b meet (both ways). Default: every pair meets.
    /// Takes effect from the next step; existing contacts between them end.
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    // --- Stepping -----------------------------------------------------------------------

    /// Brings the world up to date (enabled components, moved transforms), advances it by
    /// dt seconds, writes body poses back to transforms, then reports to the behaviours on
    /// each collider's object and on its rigid body's object:
    /// - on_collision_enter for each pair of non-trigger colliders that began touching;
    /// - on_trigger_enter for each pair with a trigger that overlaps now but did not at the
    ///   previous step, and on_trigger_stay for each that did (so stay starts one step after
    ///   enter).
    /// Both parties hear each event, whatever the first one's handler does; an event whose
    /// collider left the world before its turn is dropped. Must not be called from inside a
    /// report (asserts and returns).
    void step(float dt);
    /// Brings the world up to date without stepping. step() and every query do it first.
    void sync();
    /// True only while Box2D itself is stepping; game code never observes it set.
    bool world_locked() const;
    /// True while step() runs (the Box2D step or its reports).
    bool stepping() const { return stepping_; }

    // --- Queries (all sync first, honour the mask, and hit triggers when
    //     queries_hit_triggers is set) -------------------------------------------------

    /// Whether queries report trigger colliders (default true).
    bool queries_hit_triggers = true;

    /// The first collider along the ray from origin in direction (any length but zero)
    /// within distance. A ray starting inside a collider does not hit that collider.
    bool raycast(glm::vec2 origin, glm::vec2 direction, float distance, Layer_mask mask,
                 Raycast_hit& hit);
    /// Sweeps a circle from origin along direction over distance; the first collider it
    /// meets. A circle already touching a collider hits it at distance 0 only when moving
    /// into it.
    bool circle_cast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                     Layer_mask mask, Raycast_hit& hit);
    /// Sweeps a box (full size, turned by angle degrees) like circle_cast.
    bool box_cast(glm::vec2 origin, glm::vec2 size, float angle, glm::vec2 direction,
                  float distance, Layer_mask mask, Raycast_hit& hit);
    /// Writes the colliders overlapping (or touching) the circle into results; returns how
    /// many were written, at most results.size().
    int overlap_circle(glm::vec2 center, float radius, Layer_mask mask,
                       std::span<Collider*> results);
    /// A collider's touching points with non-trigger colliders as of the last step (see
    /// Collider::get_contacts).
    int get_contacts(const Collider& collider, std::span<Contact_point> out) const;

    /// Bodies in the Box2D world (static colliders have one each) and colliders in it.
    int body_count() const;
    int collider_count() const;

private:
    friend class Collider;
    friend class Rigid_body;
    friend class Physics_listener;

    struct Collision_record {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint64_t serial_a = 0, serial_b = 0;
        glm::vec2 normal{0.0f};  // from a toward b
        int point_count = 0;
        std::array<glm::vec2, 2> points{};
        std::array<float, 2> separations{};
        glm::vec2 velocity_a{0.0f}, velocity_b{0.0f};
    };
    struct Trigger_pair {
        Collider* a = nullptr;  // the collider with the lower serial
        Collider* b = nullptr;
        std::uint64_t serial_a = 0, serial_b = 0;
        bool entered = false;  // not overlapping at the previous step
    };

    // Registration, called by the components.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigid_body& body);
    void remove(Rigid_body& body);

    // Sync helpers.
    void create_body(Rigid_body& body);
    void teleport(Rigid_body& body);
    void update_collider(Collider& collider);
    void create_fixture(Collider& collider, Rigid_body* owner);
    void destroy_fixture(Collider& collider);
    void apply_placement(Collider& collider, b2Body& target);
    void apply_mass(Rigid_body& body);
    void write_back();

    // Box2D callbacks (Physics_listener forwards them).
    bool should_collide(b2Fixture* a, b2Fixture* b) const;
    void begin_contact(b2Contact* contact);
    void pre_solve(b2Contact* contact);

    // Reports.
    void collect_triggers();
    void add_trigger_pair(Collider& a, Collider& b);
    void deliver_collision(const Collision_record& record);
    void deliver_trigger(const Trigger_pair& pair);
    template <class Hook>
    void deliver_to(Game_object* object, Game_object* body_object, Hook&& hook);
    static bool still_in_world(const Collider* collider, std::uint64_t serial);
    void forget(const Collider& collider);

    // Queries.
    bool accepts(const Collider* collider, Layer_mask mask) const;
    bool shape_cast(const b2Shape& shape, glm::vec2 origin, float angle, glm::vec2 direction,
                    float distance, Layer_mask mask, Raycast_hit& hit);
    int layer_of(const Collider& collider) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Physics_listener> listener_;
    std::array<std::string, max_layers> layer_names_;
    std::array<Layer_mask, max_layers> matrix_;
    std::vector<Collider*> colliders_;
    std::vector<Rigid_body*> bodies_;
    std::vector<Collision_record> collisions_;
    std::vector<Trigger_pair> triggers_;
    std::vector<Trigger_pair> previous_triggers_;
    std::uint64_t next_serial_ = 1;
    int fixture_count_ = 0;
    bool attachments_dirty_ = false;
    bool filters_dirty_ = false;
    bool stepping_ = false;
    bool box2d_stepping_ = false;
};

}  // namespace platform
