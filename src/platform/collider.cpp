/*
 * Holds a collider's settings and ties it to the physics world. Changes to the shape, offset or
 * trigger flag only raise shape_dirty_, to be picked up later; on_enable() joins the world, and
 * disabling, destroying or deleting the collider takes it out.
 */
#include "platform/collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"

namespace platform {

Collider::~Collider() {
    if (physics_) physics_->remove(*this);
}

void Collider::set_offset(glm::vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    shape_dirty_ = true;
}

void Collider::set_trigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shape_dirty_ = true;
}

void Collider::set_friction(float friction) {
    friction_ = std::max(friction, 0.0f);
}

void Collider::set_restitution(float restitution) {
    restitution_ = std::max(restitution, 0.0f);
}

Rigid_body* Collider::rigid_body() const {
    // With a fixture, the body actually attached to is the answer; without one, the hierarchy is
    // searched.
    if (fixture_) return attached_;
    return game_object().get_in_parent<Rigid_body>();
}

int Collider::get_contacts(std::span<Contact_point> out) const {
    return physics_ ? physics_->get_contacts(*this, out) : 0;
}

bool Collider::overlap_local_point(glm::vec2 local_point) const {
    const glm::vec2 d = local_point - offset_;
    // Squares are compared, which avoids a root: radius 5 accepts (3, 4), as 25 <= 25.
    if (shape_ == Shape::circle) return d.x * d.x + d.y * d.y <= radius_ * radius_;
    return std::abs(d.x) <= size_.x * 0.5f && std::abs(d.y) <= size_.y * 0.5f;
}

void Collider::on_enable() {
    if (!Engine::exists()) {
        assert(!"a Collider needs a live Engine");
        return;
    }
    physics_ = &Engine::get().physics();
    physics_->add(*this);
}

void Collider::on_disable() {
    // physics_ stays set afterwards, so later destruction calls remove() again for the same
    // collider.
    if (physics_) physics_->remove(*this);
}

void Collider::on_destroy() {
    if (physics_) physics_->remove(*this);
}

}  // namespace platform
