/*
 * Keeps a Box2D world in line with the game's colliders and rigid bodies, and tells behaviours
 * what touched. step has a fixed order: sync pushes changed transforms and shapes into Box2D, the
 * solver runs while begin_contact records hits, write_back copies the new poses out,
 * collect_triggers finds overlaps, and the records are then delivered. Ray, shape and overlap
 * queries call sync first, so they see current transforms. Each fixture gets a fresh serial, which
 * lets a stored record be checked after a handler has changed the world.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/behaviour.h"
#include "platform/collider.h"
#include "platform/collision.h"
#include "platform/fixture_query.h"
#include "platform/game_object.h"
#include "platform/physics_listener.h"
#include "platform/ray_query.h"
#include "platform/rigid_body.h"
#include "platform/transform.h"

namespace platform {

namespace {

constexpr int velocity_iterations = 8;
constexpr int position_iterations = 3;
/// Shapes closer than this count as touching for casts: Box2D's own shape cast stops about
/// this far short of contact, and reports resting contacts as hits in any direction.
constexpr float touch_slop = 3.0f * b2_linearSlop;
/// Smallest half side of a box, so a zero size never makes a degenerate polygon.
constexpr float min_half_extent = 0.0005f;
constexpr float placement_epsilon = 1e-6f;

b2Vec2 to_b2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 to_glm(b2Vec2 v) {
    return {v.x, v.y};
}

// The pointer is the one create_fixture stored. The const_cast is there only because GetUserData
// is not const.
Collider* collider_of(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

/// Angle about z (radians) of the rotation's up axis. Reading the up axis keeps the mirror
/// half-turn about y out of it.
float z_angle(const glm::quat& rotation) {
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // A quarter turn anticlockwise takes up to (-1, 0), and atan2(1, 0) gives pi / 2.
    return std::atan2(-up.x, up.y);
}

/// The shape's true outline for distance tests: Box2D pads polygons with a skin that
/// queries and triggers should not see.
b2DistanceProxy outline(const b2Shape& shape) {
    b2DistanceProxy proxy;
    proxy.Set(&shape, 0);
    // A circle keeps its radius, because there the radius is the shape itself around a single
    // point.
    if (shape.GetType() == b2Shape::e_polygon) proxy.m_radius = 0.0f;
    return proxy;
}

b2DistanceOutput distance_between(const b2Shape& a, const b2Transform& at, const b2Shape& b,
                                  const b2Transform& bt, bool with_radii) {
    b2DistanceInput input;
    input.proxyA = outline(a);
    input.proxyB = outline(b);
    input.transformA = at;
    input.transformB = bt;
    input.useRadii = with_radii;
    b2SimplexCache cache;
    // Tells b2Distance that the cache holds no simplex from an earlier call, so it starts afresh.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output;
}

bool overlapping(const b2Shape& a, const b2Transform& at, const b2Shape& b, const b2Transform& bt) {
    // The distance is 0 once the shapes meet; the small margin absorbs rounding, so shapes that
    // just touch count as overlapping.
    return distance_between(a, at, b, bt, true).distance < 10.0f * b2_epsilon;
}

bool overlapping(const b2Fixture& a, const b2Fixture& b) {
    return overlapping(*a.GetShape(), a.GetBody()->GetTransform(), *b.GetShape(),
                       b.GetBody()->GetTransform());
}

/// The normal from a toward b of two shapes that touch or overlap, from Box2D's own
/// contact manifolds (least penetration for overlaps); false when there is no contact.
bool contact_normal(const b2Shape& a, const b2Transform& at, const b2Shape& b,
                    const b2Transform& bt, b2Vec2& normal) {
    b2Manifold manifold;
    const bool a_circle = a.GetType() == b2Shape::e_circle;
    const bool b_circle = b.GetType() == b2Shape::e_circle;
    // Only the reference that matches a shape's real type may be used, which the branches below
    // take care of.
    const auto& ac = static_cast<const b2CircleShape&>(a);
    const auto& bc = static_cast<const b2CircleShape&>(b);
    const auto& ap = static_cast<const b2PolygonShape&>(a);
    const auto& bp = static_cast<const b2PolygonShape&>(b);
    float sign = 1.0f;
    b2WorldManifold world;
    if (a_circle && b_circle) {
        b2CollideCircles(&manifold, &ac, at, &bc, bt);
        world.Initialize(&manifold, at, a.m_radius, bt, b.m_radius);
    } else if (!a_circle && b_circle) {
        b2CollidePolygonAndCircle(&manifold, &ap, at, &bc, bt);
        world.Initialize(&manifold, at, a.m_radius, bt, b.m_radius);
    } else if (a_circle && !b_circle) {
        // Box2D wants the polygon first, so the two shapes trade places here. The normal then runs
        // from b to a, and sign turns it back.
        b2CollidePolygonAndCircle(&manifold, &bp, bt, &ac, at);
        world.Initialize(&manifold, bt, b.m_radius, at, a.m_radius);
        sign = -1.0f;
    } else {
        b2CollidePolygons(&manifold, &ap, at, &bp, bt);
        world.Initialize(&manifold, at, a.m_radius, bt, b.m_radius);
    }
    if (manifold.pointCount == 0) return false;
    normal = sign * world.normal;
    return true;
}

/// Sweeps shape from start along unit direction d over distance against other. On a hit,
/// fraction is 0..1 of distance and normal points from other toward the moving shape.
bool cast_against(const b2Shape& other, const b2Transform& other_xf, const b2Shape& shape,
                  const b2Transform& start, b2Vec2 d, float distance, float& fraction,
                  b2Vec2& point, b2Vec2& normal) {
    // other goes in as shape A, so pointA lies on other and pointB on the moving shape.
    const b2DistanceOutput gap = distance_between(other, other_xf, shape, start, true);
    if (gap.distance <= touch_slop) {
        // Already touching: a hit only when moving into the other shape, so a figure
        // resting against a wall can still move away from it or along it.
        b2Vec2 n = -d;
        // contact_normal leaves n alone when there is no contact. A measurable gap then gives the
        // direction itself; without one n stays -d, which counts as a head-on hit.
        if (!contact_normal(other, other_xf, shape, start, n) &&
            gap.distance > 10.0f * b2_epsilon) {
            n = gap.pointB - gap.pointA;
            n.Normalize();
        }
        // n points away from other. For a wall on the right n is (-1, 0): moving left gives 1 and
        // moving up gives 0, both no hit, while moving right gives -1 and hits at once.
        if (b2Dot(n, d) >= 0.0f) return false;
        fraction = 0.0f;
        point = gap.pointA;
        normal = n;
        return true;
    }
    // A sweep of no length can only hit what it already touches, and that case is settled above.
    if (distance <= 0.0f) return false;
    b2ShapeCastInput input;
    // Set copies Box2D's own radii, so unlike the distance test above the sweep sees polygons with
    // their skin.
    input.proxyA.Set(&other, 0);
    input.proxyB.Set(&shape, 0);
    input.transformA = other_xf;
    input.transformB = start;
    input.translationB = distance * d;
    b2ShapeCastOutput output;
    if (!b2ShapeCast(&output, &input)) return false;
    // lambda is the part of translationB covered before contact: 0.25 of a distance of 4 means a
    // hit after 1 unit.
    fraction = std::clamp(output.lambda, 0.0f, 1.0f);
    point = output.point;
    normal = output.normal;
    return true;
}

// Placements are worked out anew from transforms, so tiny rounding differences must not count as a
// change and cause a reshape.
bool same_placement(const auto& a, const auto& b) {
    return std::abs(a.center.x - b.center.x) < placement_epsilon &&
           std::abs(a.center.y - b.center.y) < placement_epsilon &&
           std::abs(a.angle - b.angle) < placement_epsilon &&
           std::abs(a.half_extents.x - b.half_extents.x) < placement_epsilon &&
           std::abs(a.half_extents.y - b.half_extents.y) < placement_epsilon &&
           std::abs(a.radius - b.radius) < placement_epsilon;
}

template <class Hook>
void call_behaviours(Game_object& object, Hook& hook) {
    // Index loop: a handler may add behaviours.
    const auto& behaviours = object.behaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour& behaviour = *behaviours[i];
        // Asked right before the call, so a behaviour that an earlier handler switched off is
        // skipped.
        if (behaviour.is_active_and_enabled()) hook(behaviour);
    }
}

// Orders by the first serial and then the second: (1, 9) comes before (2, 3), which comes before
// (2, 5).
bool pair_less(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

Physics::Physics()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      listener_(std::make_unique<Physics_listener>(*this)) {
    world_->SetContactFilter(listener_.get());
    world_->SetContactListener(listener_.get());
    // Box2D does not update contacts between sleeping bodies; with sleeping off, the contact list
    // that collect_triggers walks stays current.
    world_->SetAllowSleeping(false);
    layer_names_[0] = "default";
    // With all bits set each layer meets each other layer until set_layer_collision clears a pair.
    matrix_.fill(all_layers);
    colliders_.reserve(256);
    bodies_.reserve(128);
    collisions_.reserve(256);
    triggers_.reserve(256);
    previous_triggers_.reserve(256);
}

Physics::~Physics() {
    // The loops below do work only when assertions are compiled out and something is still
    // registered.
    assert(colliders_.empty() && bodies_.empty() && "components outlived the physics world");
    // Leave nothing pointing into the world that is about to go.
    for (Collider* collider : colliders_) {
        collider->physics_ = nullptr;
        collider->fixture_ = nullptr;
        collider->static_body_ = nullptr;
        collider->registry_index_ = -1;
    }
    for (Rigid_body* body : bodies_) {
        body->physics_ = nullptr;
        body->body_ = nullptr;
        body->registry_index_ = -1;
    }
}

// --- Layers ---------------------------------------------------------------------------------

int Physics::add_layer(std::string_view name) {
    // An empty name marks a free slot in layer_names_, so it cannot name a layer.
    if (name.empty()) return -1;
    const int known = layer_index(name);
    // Adding a known name again returns its existing index and takes no new slot.
    if (known >= 0) return known;
    // Starts at 1 because slot 0 belongs to "default".
    for (int i = 1; i < max_layers; ++i) {
        if (layer_names_[static_cast<std::size_t>(i)].empty()) {
            layer_names_[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    assert(!"all 32 physics layers are taken");
    return -1;
}

int Physics::layer_index(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < max_layers; ++i)
        if (layer_names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Physics::layer_name(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= max_layers) return none;
    return layer_names_[static_cast<std::size_t>(layer)];
}

Layer_mask Physics::mask_of(int layer) {
    // Layer 3 gives 8. An index outside the range gives 0, which matches no layer and avoids an
    // invalid shift; layer_mask relies on this for unknown names.
    return layer >= 0 && layer < max_layers ? Layer_mask{1} << layer : 0;
}

Layer_mask Physics::layer_mask(std::string_view name) const {
    return mask_of(layer_index(name));
}

void Physics::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a >= max_layers || b < 0 || b >= max_layers) {
        assert(!"set_layer_collision: layer index outside 0..31");
        return;
    }
    // Both rows are changed so the table stays symmetric and layers_collide gives the same answer
    // in either order. Parting layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
    auto& row_a = matrix_[static_cast<std::size_t>(a)];
    auto& row_b = matrix_[static_cast<std::size_t>(b)];
    if (collide) {
        row_a |= mask_of(b);
        row_b |= mask_of(a);
    } else {
        row_a &= ~mask_of(b);
        row_b &= ~mask_of(a);
    }
    // Box2D remembers the filter result of contacts that already exist, so the next sync has to
    // ask for it again.
    filters_dirty_ = true;
}

bool Physics::layers_collide(int a, int b) const {
    if (a < 0 || a >= max_layers || b < 0 || b >= max_layers) return false;
    return (matrix_[static_cast<std::size_t>(a)] & mask_of(b)) != 0;
}

int Physics::layer_of(const Collider& collider) const {
    const int layer = collider.game_object().layer;
    // A layer number outside the range counts as layer 0, which keeps the table lookups in bounds.
    return layer >= 0 && layer < max_layers ? layer : 0;
}

// --- Registration ---------------------------------------------------------------------------

void Physics::add(Collider& collider) {
    // An index of 0 or more means already registered, so adding twice does nothing. The fixture
    // itself is made later, in update_collider during sync.
    if (collider.registry_index_ >= 0) return;
    collider.registry_index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    collider.shape_dirty_ = true;
    attachments_dirty_ = true;
}

void Physics::remove(Collider& collider) {
    if (collider.registry_index_ < 0) return;
    // Box2D does not allow bodies or fixtures to be destroyed while it steps, so the collider
    // stays registered in that case.
    if (world_->IsLocked()) {
        assert(!"a collider left the world inside a Box2D callback");
        return;
    }
    destroy_fixture(collider);
    // Must come before the caller can free the collider, since stored records hold plain pointers
    // to it.
    forget(collider);
    const auto index = static_cast<std::size_t>(collider.registry_index_);
    // The last entry fills the gap, so removal needs no shifting but does not keep the order:
    // taking B out of A, B, C leaves A, C with C's index changed to 1.
    Collider* last = colliders_.back();
    colliders_[index] = last;
    last->registry_index_ = collider.registry_index_;
    colliders_.pop_back();
    // Set last, because a collider that was itself the last entry has just had its old index
    // written back.
    collider.registry_index_ = -1;
}

void Physics::add(Rigid_body& body) {
    if (body.registry_index_ >= 0) return;
    body.registry_index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    attachments_dirty_ = true;
}

void Physics::remove(Rigid_body& body) {
    if (body.registry_index_ < 0) return;
    if (world_->IsLocked()) {
        assert(!"a rigid body left the world inside a Box2D callback");
        return;
    }
    if (body.body_) {
        // Kept so that create_body can give the body the same velocity when it returns.
        body.velocity_ = to_glm(body.body_->GetLinearVelocity());
        // Its colliders leave with it; they come back when it is live again.
        for (Collider* collider : colliders_)
            if (collider->fixture_ && collider->attached_ == &body) {
                destroy_fixture(*collider);
                collider->shape_dirty_ = true;
            }
        // Destroying a body also frees its fixtures, so the colliders had to let go of theirs
        // first or they would keep dangling pointers.
        world_->DestroyBody(body.body_);
        body.body_ = nullptr;
    }
    const auto index = static_cast<std::size_t>(body.registry_index_);
    Rigid_body* last = bodies_.back();
    bodies_[index] = last;
    last->registry_index_ = body.registry_index_;
    bodies_.pop_back();
    body.registry_index_ = -1;
    // Makes the next sync look up an owner for each collider again, as the ones that hung on this
    // body may now belong elsewhere.
    attachments_dirty_ = true;
}

// --- Sync -----------------------------------------------------------------------------------

void Physics::sync() {
    // Nothing can be created or moved in the world during a step, so the call is refused before
    // any state changes.
    if (world_->IsLocked()) {
        assert(!"Physics::sync inside a Box2D callback");
        return;
    }
    // Bodies come before colliders, because a fixture needs its owner's Box2D body and is placed
    // relative to that body's pose.
    for (Rigid_body* body : bodies_) {
        if (!body->body_)
            create_body(*body);
        else if (body->transform().version() != body->seen_version_)
            teleport(*body);
    }
    // Refilter makes Box2D ask should_collide again for the contacts a fixture already has.
    if (filters_dirty_) {
        for (Collider* collider : colliders_)
            if (collider->fixture_) collider->fixture_->Refilter();
        filters_dirty_ = false;
    }
    for (Collider* collider : colliders_)
        update_collider(*collider);
    attachments_dirty_ = false;
    // Left until the shapes are settled, so a body with several changed colliders is weighed once.
    for (Rigid_body* body : bodies_)
        if (body->mass_dirty_) apply_mass(*body);
}

void Physics::create_body(Rigid_body& body) {
    const Transform& t = body.transform();
    const glm::vec3 p = t.position();
    b2BodyDef def;
    // Static is not an option for a Rigid_body: whatever is not dynamic becomes kinematic.
    def.type = body.type_ == Body_type::dynamic ? b2_dynamicBody : b2_kinematicBody;
    def.position = b2Vec2(p.x, p.y);
    def.angle = z_angle(t.rotation());
    def.linearVelocity = to_b2(body.velocity_);
    def.allowSleep = false;
    def.awake = true;
    def.fixedRotation = body.fixed_rotation_;
    def.bullet = body.bullet_;
    // The world's gravity is zero as well, so Box2D adds no fall speed of its own.
    def.gravityScale = 0.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.body_ = world_->CreateBody(&def);
    body.seen_version_ = t.version();
    // write_back compares against these two values; starting them at the current pose keeps a body
    // that has not moved from being written.
    body.written_position_ = glm::vec2(p);
    body.written_angle_ = def.angle;
    // The body has no fixtures yet, so its mass waits for the end of sync.
    body.mass_dirty_ = true;
    attachments_dirty_ = true;
}

// Puts the Box2D body where the game moved its transform. The velocity is left as it was, and the
// written pose is updated so write_back does not report the jump as motion.
void Physics::teleport(Rigid_body& body) {
    const Transform& t = body.transform();
    const glm::vec3 p = t.position();
    const float angle = z_angle(t.rotation());
    body.body_->SetTransform(b2Vec2(p.x, p.y), angle);
    body.seen_version_ = t.version();
    body.written_position_ = glm::vec2(p);
    body.written_angle_ = angle;
}

namespace {

/// Where the collider's shape sits in the space of target (the world when nullptr).
template <class Placement>
Placement placement_for(const Collider& collider, glm::vec2 offset, bool circle, float radius,
                        glm::vec2 size, const b2Body* target) {
    const Transform& t = collider.transform();
    const glm::vec3 center = t.transform_point(glm::vec3(offset, 0.0f));
    // A mirrored object has a negative scale; the absolute value keeps radii and half sides
    // positive.
    const glm::vec3 scale = glm::abs(t.lossy_scale());
    Placement placement;
    placement.center = glm::vec2(center);
    placement.angle = z_angle(t.rotation());
    if (target) {
        // Moves the centre into the body's own frame. For a body at (10, 0) turned by 90 degrees,
        // a collider centred at (10, 2) lands at (2, 0), and its angle drops by the same 90
        // degrees.
        placement.center = to_glm(b2MulT(target->GetTransform(), to_b2(placement.center)));
        placement.angle -= target->GetAngle();
    }
    if (circle) {
        // A Box2D circle cannot become an ellipse, so the larger scale wins: radius 0.5 under a
        // scale of (2, 3) becomes 1.5.
        placement.radius = radius * std::max(scale.x, scale.y);
    } else {
        placement.half_extents =
            glm::max(size * 0.5f * glm::vec2(scale), glm::vec2(min_half_extent));
    }
    return placement;
}

}  // namespace

void Physics::update_collider(Collider& collider) {
    const std::uint32_t version = collider.transform().version();
    // The costly part runs only after an attachment change, a shape change or a transform change;
    // otherwise only the layer is checked.
    if (attachments_dirty_ || collider.shape_dirty_ || version != collider.seen_version_) {
        Rigid_body* owner = collider.game_object().get_in_parent<Rigid_body>();
        if (owner && !owner->body_) {
            // Its body is disabled: the collider waits outside the world.
            destroy_fixture(collider);
        } else {
            // A fixture cannot move from one body to another, so a new owner means a new fixture,
            // which also gets a new serial.
            if (collider.fixture_ && collider.attached_ != owner) destroy_fixture(collider);
            if (!collider.fixture_) {
                create_fixture(collider, owner);
            } else {
                b2Body& target = *collider.fixture_->GetBody();
                // A static collider's body sits at the world origin, so world coordinates serve as
                // its local ones and no target is passed.
                const auto placement = placement_for<Collider::Placement>(
                    collider, collider.offset_, collider.shape_ == Collider::Shape::circle,
                    collider.radius_, collider.size_, owner ? &target : nullptr);
                bool mass_changed = false;
                if (!same_placement(placement, collider.placement_)) {
                    collider.placement_ = placement;
                    apply_placement(collider, target);
                    mass_changed = true;
                }
                // Switching in place keeps the fixture and its serial. A trigger gets density 0 so
                // that it adds no weight to its body.
                if (collider.fixture_->IsSensor() != collider.trigger_) {
                    collider.fixture_->SetSensor(collider.trigger_);
                    collider.fixture_->SetDensity(collider.trigger_ ? 0.0f : 1.0f);
                    mass_changed = true;
                }
                if (mass_changed && owner) owner->mass_dirty_ = true;
            }
        }
        // Recorded even for a collider waiting on a disabled body; it is looked at again because
        // create_body marks the attachments dirty.
        collider.seen_version_ = version;
        collider.shape_dirty_ = false;
    }
    // Kept outside the version test, since a changed layer on the game object is compared directly
    // rather than through the transform. should_collide reads layer_seen_, so it is set before
    // Refilter.
    if (collider.fixture_) {
        const int layer = layer_of(collider);
        if (layer != collider.layer_seen_) {
            collider.layer_seen_ = layer;
            collider.fixture_->Refilter();
        }
    }
}

void Physics::create_fixture(Collider& collider, Rigid_body* owner) {
    b2Body* target = nullptr;
    if (owner) {
        target = owner->body_;
    } else {
        // A static collider gets a static body of its own at the world origin.
        b2BodyDef def;
        collider.static_body_ = world_->CreateBody(&def);
        target = collider.static_body_;
    }
    collider.placement_ = placement_for<Collider::Placement>(
        collider, collider.offset_, collider.shape_ == Collider::Shape::circle, collider.radius_,
        collider.size_, owner ? target : nullptr);
    const Collider::Placement& p = collider.placement_;
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (collider.shape_ == Collider::Shape::circle) {
        circle.m_p = to_b2(p.center);
        circle.m_radius = p.radius;
        def.shape = &circle;
    } else {
        box.SetAsBox(p.half_extents.x, p.half_extents.y, to_b2(p.center), p.angle);
        def.shape = &box;
    }
    def.density = collider.trigger_ ? 0.0f : 1.0f;
    def.friction = collider.friction_;
    def.restitution = collider.restitution_;
    // Bounce at any approach speed: with Box2D's default of 1 m/s a ball grazing a wall
    // would lose its normal speed and slide along it.
    def.restitutionThreshold = 0.0f;
    def.isSensor = collider.trigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    // Set before Box2D can pair the new fixture with others, because should_collide reads it.
    collider.layer_seen_ = layer_of(collider);
    // Box2D copies the shape, so the local circle or box may go when this method returns.
    collider.fixture_ = target->CreateFixture(&def);
    collider.attached_ = owner;
    // A rebuilt fixture never shares a serial with its predecessor, so records of the old one can
    // be told apart.
    collider.serial_ = next_serial_++;
    ++fixture_count_;
    if (owner) owner->mass_dirty_ = true;
}

void Physics::destroy_fixture(Collider& collider) {
    if (!collider.fixture_) return;
    // A static body exists for this one fixture, so destroying the body takes the fixture with it.
    if (collider.static_body_) {
        world_->DestroyBody(collider.static_body_);
        collider.static_body_ = nullptr;
    } else {
        collider.fixture_->GetBody()->DestroyFixture(collider.fixture_);
        // The body has lost part of its shape, so its mass data must be worked out again at the
        // end of sync.
        if (collider.attached_) collider.attached_->mass_dirty_ = true;
    }
    collider.fixture_ = nullptr;
    collider.attached_ = nullptr;
    --fixture_count_;
}

void Physics::apply_placement(Collider& collider, b2Body& target) {
    const Collider::Placement& p = collider.placement_;
    b2Shape* shape = collider.fixture_->GetShape();
    // The casts below depend on shape_ still naming the kind of shape the fixture was created
    // with.
    if (collider.shape_ == Collider::Shape::circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p = to_b2(p.center);
        circle->m_radius = p.radius;
    } else {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(p.half_extents.x, p.half_extents.y,
                                                      to_b2(p.center), p.angle);
    }
    // Reshaping in place keeps the fixture's contacts; re-setting the pose refreshes its
    // broad-phase box.
    target.SetTransform(target.GetPosition(), target.GetAngle());
}

void Physics::apply_mass(Rigid_body& body) {
    body.mass_dirty_ = false;
    if (!body.body_ || body.body_->GetType() != b2_dynamicBody) return;
    // Has Box2D work out mass, centre and inertia from the fixtures; a mass set earlier would
    // otherwise still be in the data.
    body.body_->ResetMassData();
    b2MassData data;
    body.body_->GetMassData(&data);
    if (data.mass > 0.0f) {
        // Scales the computed result to the wanted mass. If the fixtures give mass 4 and inertia 2
        // and mass_ is 6, k is 1.5, and the inertia becomes 3 while the centre stays.
        const float k = body.mass_ / data.mass;
        data.mass = body.mass_;
        data.I *= k;
    } else {
        // With no fixture that has density, such as a body with triggers only, the mass sits at
        // the body's origin and there is no inertia to spin.
        data.mass = body.mass_;
        data.center.SetZero();
        data.I = 0.0f;
    }
    body.body_->SetMassData(&data);
}

void Physics::write_back() {
    for (Rigid_body* body : bodies_) {
        body->moved_ = false;
        if (!body->body_) continue;
        const glm::vec2 p = to_glm(body->body_->GetPosition());
        const float angle = body->body_->GetAngle();
        // Compared exactly with the pose last exchanged, so a resting body leaves its transform
        // and version alone.
        const bool moved = p != body->written_position_;
        const bool turned = !body->fixed_rotation_ && angle != body->written_angle_;
        if (!moved && !turned) continue;
        Transform& t = body->transform();
        // Box2D knows nothing of depth, so the transform keeps its own z.
        if (moved) t.set_position(glm::vec3(p, t.position().z));
        if (turned) {
            // Only the change in angle is applied, about the world z axis, so a tilt or mirror
            // turn in the rotation survives. From 0.5 to 0.7 it turns by 0.2.
            const float delta = angle - body->written_angle_;
            t.set_rotation(glm::angleAxis(delta, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
        }
        body->written_position_ = p;
        body->written_angle_ = angle;
        // Read after the writes above, or the next sync would take the body's own motion for a
        // move by the game and teleport it.
        body->seen_version_ = t.version();
        body->moved_ = true;
    }
    // Their colliders moved with them: nothing to re-place.
    for (Collider* collider : colliders_)
        if (collider->attached_ && collider->attached_->moved_)
            collider->seen_version_ = collider->transform().version();
}

// --- Stepping -------------------------------------------------------------------------------

bool Physics::world_locked() const {
    return world_->IsLocked();
}

void Physics::step(float dt) {
    // Handlers run inside step, and a nested step would clear the lists being delivered.
    if (stepping_) {
        assert(!"Physics::step called from inside a physics report");
        return;
    }
    // The negation also turns NaN into 0. A zero step still syncs and collects triggers.
    if (!(dt >= 0.0f)) dt = 0.0f;
    stepping_ = true;
    sync();
    collisions_.clear();
    // begin_contact records only while this flag is set.
    box2d_stepping_ = true;
    world_->Step(dt, velocity_iterations, position_iterations);
    box2d_stepping_ = false;
    write_back();
    collect_triggers();
    // Index loops over copies: handlers may leave the world, which blanks records.
    for (std::size_t i = 0; i < collisions_.size(); ++i) {
        const Collision_record record = collisions_[i];
        deliver_collision(record);
    }
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        const Trigger_pair pair = triggers_[i];
        deliver_trigger(pair);
    }
    // This step's pairs become the ones the next step compares with. Swapping lets both lists keep
    // their storage.
    previous_triggers_.swap(triggers_);
    stepping_ = false;
}

// --- Box2D callbacks ------------------------------------------------------------------------

bool Physics::should_collide(b2Fixture* a, b2Fixture* b) const {
    const Collider* ca = collider_of(a);
    const Collider* cb = collider_of(b);
    if (!ca || !cb) return false;
    // Uses the layers as last seen by sync, so a handler that changes a layer affects filtering
    // only from the next sync on.
    return layers_collide(ca->layer_seen_, cb->layer_seen_);
}

void Physics::begin_contact(b2Contact* contact) {
    if (!box2d_stepping_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;  // triggers are found after the step
    Collider* a = collider_of(fa);
    Collider* b = collider_of(fb);
    if (!a || !b) return;
    // A pair may touch, part and touch again within one step (continuous collision).
    for (const Collision_record& r : collisions_)
        if ((r.serial_a == a->serial_ && r.serial_b == b->serial_) ||
            (r.serial_a == b->serial_ && r.serial_b == a->serial_))
            return;
    Collision_record record;
    record.a = a;
    record.b = b;
    record.serial_a = a->serial_;
    record.serial_b = b->serial_;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal runs from fixture A to fixture B; deliver_collision relies on that when it
    // flips the sign for one side.
    record.normal = to_glm(manifold.normal);
    record.point_count = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < record.point_count; ++i) {
        record.points[static_cast<std::size_t>(i)] = to_glm(manifold.points[i]);
        record.separations[static_cast<std::size_t>(i)] = manifold.separations[i];
    }
    // A contact without points still needs a place to measure speed, so the first body's centre of
    // mass is used.
    const b2Vec2 at = record.point_count > 0 ? manifold.points[0] : fa->GetBody()->GetWorldCenter();
    // Read now because the solver has yet to respond to this contact; by the time handlers run the
    // bodies may already have bounced.
    record.velocity_a = to_glm(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
    record.velocity_b = to_glm(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
    collisions_.push_back(record);
}

void Physics::pre_solve(b2Contact* contact) {
    const Collider* a = collider_of(contact->GetFixtureA());
    const Collider* b = collider_of(contact->GetFixtureB());
    if (!a || !b) return;
    // Friction is the geometric mean, so 0.25 against 1 gives 0.5. Bounce is the product, so 0.8
    // against 0.5 gives 0.4 and a zero on either side stops it. Both are read from the colliders
    // here, not from the fixtures.
    contact->SetFriction(std::sqrt(a->friction_ * b->friction_));
    contact->SetRestitution(a->restitution_ * b->restitution_);
}

// --- Reports --------------------------------------------------------------------------------

void Physics::add_trigger_pair(Collider& a, Collider& b) {
    Trigger_pair pair;
    // The lower serial goes first, so a pair found from either side gives an equal record and the
    // duplicate can be removed.
    if (a.serial_ < b.serial_) {
        pair.a = &a;
        pair.b = &b;
    } else {
        pair.a = &b;
        pair.b = &a;
    }
    pair.serial_a = pair.a->serial_;
    pair.serial_b = pair.b->serial_;
    triggers_.push_back(pair);
}

void Physics::collect_triggers() {
    triggers_.clear();
    // Overlaps are tested on the poses after the step, so they are never a step late.
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Collider* a = collider_of(fa);
        Collider* b = collider_of(fb);
        if (!a || !b || !should_collide(fa, fb)) continue;
        // A Box2D contact here only says that the bounding boxes are near each other, so the
        // shapes themselves are tested.
        if (overlapping(*fa, *fb)) add_trigger_pair(*a, *b);
    }
    // Box2D makes contacts only where one body is dynamic; triggers on kinematic or static
    // colliders still have to notice kinematic bodies.
    for (Collider* trigger : colliders_) {
        if (!trigger->fixture_ || !trigger->trigger_) continue;
        const b2Body* body = trigger->fixture_->GetBody();
        // Contacts involving a dynamic body were covered by the loop above.
        if (body->GetType() == b2_dynamicBody) continue;
        auto report = [&](b2Fixture* fixture) {
            const b2Body* other_body = fixture->GetBody();
            if (other_body == body || other_body->GetType() == b2_dynamicBody) return true;
            Collider* other = collider_of(fixture);
            // With no rigid body on either side both are static, and such a pair is not reported.
            // Returning true just moves the query on to the next fixture.
            if (!other || (!trigger->attached_ && !other->attached_)) return true;
            if (!should_collide(trigger->fixture_, fixture)) return true;
            if (overlapping(*trigger->fixture_, *fixture)) add_trigger_pair(*trigger, *other);
            return true;
        };
        Fixture_query<decltype(report)> query(report);
        // The broad-phase box is larger than the shape, which is why report tests the outlines as
        // well.
        world_->QueryAABB(&query, trigger->fixture_->GetAABB(0));
    }
    const auto less = [](const Trigger_pair& x, const Trigger_pair& y) {
        return pair_less(x.serial_a, x.serial_b, y.serial_a, y.serial_b);
    };
    // Two kinematic triggers find each other twice. Sorting puts equal pairs side by side for
    // unique, and the binary search in the next step needs the order too.
    std::sort(triggers_.begin(), triggers_.end(), less);
    triggers_.erase(std::unique(triggers_.begin(), triggers_.end(),
                                [](const Trigger_pair& x, const Trigger_pair& y) {
                                    return x.serial_a == y.serial_a && x.serial_b == y.serial_b;
                                }),
                    triggers_.end());
    // A pair missing from the last step's list has just entered; one that is present gets a stay
    // report instead.
    for (Trigger_pair& pair : triggers_)
        pair.entered =
            !std::binary_search(previous_triggers_.begin(), previous_triggers_.end(), pair, less);
}

bool Physics::still_in_world(const Collider* collider, std::uint64_t serial) {
    // The serial catches a collider that left and came back between recording and delivery: its
    // pointer is the same but its fixture is new.
    return collider && collider->fixture_ && collider->serial_ == serial;
}

template <class Hook>
void Physics::deliver_to(Game_object* object, Game_object* body_object, Hook&& hook) {
    call_behaviours(*object, hook);
    // A collider on the body's own object would otherwise hear the same event twice.
    if (body_object && body_object != object) call_behaviours(*body_object, hook);
}

void Physics::deliver_collision(const Collision_record& record) {
    // An event whose collider left the world before its turn is dropped; once it starts,
    // both parties hear it whatever the first one does.
    if (!still_in_world(record.a, record.serial_a) || !still_in_world(record.b, record.serial_b))
        return;
    Collider& a = *record.a;
    Collider& b = *record.b;
    Rigid_body* body_a = a.attached_;
    Rigid_body* body_b = b.attached_;
    Game_object* object_a = &a.game_object();
    Game_object* object_b = &b.game_object();
    Game_object* body_object_a = body_a ? &body_a->game_object() : nullptr;
    Game_object* body_object_b = body_b ? &body_b->game_object() : nullptr;

    Collision to_a;
    to_a.collider = &b;
    to_a.rigid_body = body_b;
    to_a.own_collider = &a;
    to_a.own_rigid_body = body_a;
    // The other side's velocity as seen by the receiver: with a at (1, 0) and b at (-2, 0), a is
    // told (-3, 0) and b the opposite.
    to_a.relative_velocity = record.velocity_b - record.velocity_a;
    to_a.contact_count = record.point_count;
    Collision to_b = to_a;
    to_b.collider = &a;
    to_b.rigid_body = body_a;
    to_b.own_collider = &b;
    to_b.own_rigid_body = body_b;
    to_b.relative_velocity = -to_a.relative_velocity;
    for (std::size_t i = 0; i < 2; ++i) {
        // Slots past point_count are filled with zeros, so a handler should go by contact_count.
        const bool real = static_cast<int>(i) < record.point_count;
        const glm::vec2 point = real ? record.points[i] : glm::vec2(0.0f);
        const float separation = real ? record.separations[i] : 0.0f;
        // Each side gets the normal that points toward itself, so the recorded one, from a to b,
        // is negated for a.
        to_a.contacts[i] = {point, -record.normal, separation, &b, body_b, &a};
        to_b.contacts[i] = {point, record.normal, separation, &a, body_a, &b};
    }
    deliver_to(object_a, body_object_a, [&](Behaviour& x) { x.on_collision_enter(to_a); });
    deliver_to(object_b, body_object_b, [&](Behaviour& x) { x.on_collision_enter(to_b); });
}

void Physics::deliver_trigger(const Trigger_pair& pair) {
    if (!still_in_world(pair.a, pair.serial_a) || !still_in_world(pair.b, pair.serial_b)) return;
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    Game_object* object_a = &a.game_object();
    Game_object* object_b = &b.game_object();
    Game_object* body_object_a = a.attached_ ? &a.attached_->game_object() : nullptr;
    Game_object* body_object_b = b.attached_ ? &b.attached_->game_object() : nullptr;
    // Each side is handed the other's collider, first the side with the lower serial.
    if (pair.entered) {
        deliver_to(object_a, body_object_a, [&](Behaviour& x) { x.on_trigger_enter(b); });
        deliver_to(object_b, body_object_b, [&](Behaviour& x) { x.on_trigger_enter(a); });
    } else {
        deliver_to(object_a, body_object_a, [&](Behaviour& x) { x.on_trigger_stay(b); });
        deliver_to(object_b, body_object_b, [&](Behaviour& x) { x.on_trigger_stay(a); });
    }
}

void Physics::forget(const Collider& collider) {
    // The collider may be freed before these lists are next rebuilt.
    for (Collision_record& record : collisions_) {
        if (record.a == &collider) record.a = nullptr;
        if (record.b == &collider) record.b = nullptr;
    }
    for (Trigger_pair& pair : triggers_) {
        if (pair.a == &collider) pair.a = nullptr;
        if (pair.b == &collider) pair.b = nullptr;
    }
    // Only the pointers are cleared. The serials stay, so this list remains sorted for the binary
    // search.
    for (Trigger_pair& pair : previous_triggers_) {
        if (pair.a == &collider) pair.a = nullptr;
        if (pair.b == &collider) pair.b = nullptr;
    }
}

// --- Queries --------------------------------------------------------------------------------

bool Physics::accepts(const Collider* collider, Layer_mask mask) const {
    if (!collider) return false;
    if (!queries_hit_triggers && collider->trigger_) return false;
    // An empty mask accepts nothing; layer 2 passes only when the bit worth 4 is set.
    return (mask & mask_of(layer_of(*collider))) != 0;
}

bool Physics::raycast(glm::vec2 origin, glm::vec2 direction, float distance, Layer_mask mask,
                      Raycast_hit& hit) {
    // Applies pending moves first, so the ray meets objects where their transforms say they are.
    sync();
    const float length = glm::length(direction);
    // Both tests are negated so that NaN fails them as well.
    if (!(length > 1e-6f) || !(distance > 0.0f)) return false;
    const glm::vec2 d = direction / length;
    const b2Vec2 from = to_b2(origin);
    const b2Vec2 to = to_b2(origin + d * distance);
    // Far from the origin a very short ray can round to no length at all, which Box2D's ray cast
    // does not accept.
    if ((to - from).LengthSquared() <= 0.0f) return false;
    bool found = false;
    auto report = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) -> float {
        Collider* collider = collider_of(fixture);
        // Returning -1 makes Box2D ignore this fixture and leave the ray at its present length.
        if (!accepts(collider, mask)) return -1.0f;
        found = true;
        hit.collider = collider;
        hit.rigid_body = collider->attached_;
        hit.point = to_glm(point);
        hit.normal = to_glm(normal);
        hit.fraction = fraction;
        hit.distance = fraction * distance;
        hit.centroid = hit.point;
        // Shortens the ray to this hit, so later reports can only be nearer and the last one
        // written is the closest.
        return fraction;
    };
    Ray_query<decltype(report)> query(report);
    world_->RayCast(&query, from, to);
    return found;
}

bool Physics::shape_cast(const b2Shape& shape, glm::vec2 origin, float angle, glm::vec2 direction,
                         float distance, Layer_mask mask, Raycast_hit& hit) {
    sync();
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return false;
    // A negative or NaN distance becomes 0, which leaves only the test for shapes already
    // touching.
    if (!(distance > 0.0f)) distance = 0.0f;
    const b2Vec2 d = to_b2(direction / length);
    const b2Transform start(to_b2(origin), b2Rot(angle));
    const b2Transform end(start.p + distance * d, start.q);
    b2AABB box;
    b2AABB end_box;
    shape.ComputeAABB(&box, start, 0);
    shape.ComputeAABB(&end_box, end, 0);
    // The box around both the start and end poses covers the whole straight sweep, so it picks out
    // the candidates.
    box.Combine(end_box);
    // The margin brings in shapes that lie just outside the box but count as touching in
    // cast_against.
    box.lowerBound -= b2Vec2(touch_slop, touch_slop);
    box.upperBound += b2Vec2(touch_slop, touch_slop);

    // Hits lie in 0..1, so 2 stands for none yet and the last line can tell the cases apart.
    float best = 2.0f;
    auto report = [&](b2Fixture* fixture) {
        Collider* collider = collider_of(fixture);
        if (!accepts(collider, mask)) return true;
        float fraction = 0.0f;
        b2Vec2 point;
        b2Vec2 normal;
        if (!cast_against(*fixture->GetShape(), fixture->GetBody()->GetTransform(), shape, start, d,
                          distance, fraction, point, normal))
            return true;
        // On equal fractions the first one reported stays.
        if (fraction < best) {
            best = fraction;
            hit.collider = collider;
            hit.rigid_body = collider->attached_;
            hit.point = to_glm(point);
            hit.normal = to_glm(normal);
            hit.fraction = fraction;
            hit.distance = fraction * distance;
            // Where the shape's origin is at the hit: from (0, 0) to the right over 10 with
            // fraction 0.3 it is (3, 0).
            hit.centroid = origin + to_glm(d) * hit.distance;
        }
        return true;
    };
    Fixture_query<decltype(report)> query(report);
    world_->QueryAABB(&query, box);
    return best <= 1.0f;
}

bool Physics::circle_cast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                          Layer_mask mask, Raycast_hit& hit) {
    b2CircleShape circle;
    // A negative radius is treated as 0, which sweeps a single point.
    circle.m_radius = std::max(radius, 0.0f);
    return shape_cast(circle, origin, 0.0f, direction, distance, mask, hit);
}

bool Physics::box_cast(glm::vec2 origin, glm::vec2 size, float angle, glm::vec2 direction,
                       float distance, Layer_mask mask, Raycast_hit& hit) {
    b2PolygonShape box;
    const glm::vec2 half = glm::max(size * 0.5f, glm::vec2(min_half_extent));
    box.SetAsBox(half.x, half.y);
    // The angle arrives in degrees while shape_cast wants radians: 90 becomes about 1.571.
    return shape_cast(box, origin, angle * (b2_pi / 180.0f), direction, distance, mask, hit);
}

int Physics::overlap_circle(glm::vec2 center, float radius, Layer_mask mask,
                            std::span<Collider*> results) {
    sync();
    // Without this the first overlap would be written past the end of an empty span, as room is
    // checked only after a write.
    if (results.empty()) return 0;
    b2CircleShape circle;
    circle.m_p = to_b2(center);
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    std::size_t count = 0;
    auto report = [&](b2Fixture* fixture) {
        Collider* collider = collider_of(fixture);
        if (!accepts(collider, mask)) return true;
        if (overlapping(*fixture->GetShape(), fixture->GetBody()->GetTransform(), circle, identity))
            results[count++] = collider;
        // Returning false ends the query once the span is full, so further overlaps are left out,
        // with no preference for nearer ones.
        return count < results.size();
    };
    Fixture_query<decltype(report)> query(report);
    world_->QueryAABB(&query, box);
    return static_cast<int>(count);
}

int Physics::get_contacts(const Collider& collider, std::span<Contact_point> out) const {
    if (!collider.fixture_ || out.empty()) return 0;
    std::size_t count = 0;
    b2Fixture* own = collider.fixture_;
    // Reads contacts as Box2D last left them, with no sync first. The list belongs to the whole
    // body, so contacts of its other fixtures are skipped below.
    for (b2ContactEdge* edge = own->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        if (fa != own && fb != own) continue;
        if (fa->IsSensor() || fb->IsSensor()) continue;
        const bool own_is_a = fa == own;
        Collider* other = collider_of(own_is_a ? fb : fa);
        if (!other) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Turned to point toward the queried collider, the same way round as in collision reports.
        const glm::vec2 normal = own_is_a ? -to_glm(manifold.normal) : to_glm(manifold.normal);
        const int points = contact->GetManifold()->pointCount;
        for (int i = 0; i < points; ++i) {
            // A full span may cut a contact off after its first point.
            if (count >= out.size()) return static_cast<int>(count);
            out[count++] = {to_glm(manifold.points[i]), normal,
                            manifold.separations[i],    other,
                            other->attached_,           const_cast<Collider*>(&collider)};
        }
    }
    return static_cast<int>(count);
}

int Physics::body_count() const {
    // Includes the static body that each static collider has for itself.
    return world_->GetBodyCount();
}

int Physics::collider_count() const {
    // Counts colliders with a fixture in the world, so ones waiting for a disabled body or for
    // their first sync are not included.
    return fixture_count_;
}

}  // namespace platform
