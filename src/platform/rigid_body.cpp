/*
 * Wraps one Box2D body as a component: settings live in the component's own fields and are passed
 * to the body only while one exists and its world is unlocked. Enabling hands the component to the
 * engine's Physics, and disabling or destroying it takes it out again. Getters read position and
 * velocity from the body when there is one, else from the transform and the stored velocity.
 */
#include "platform/rigid_body.h"

#include <cassert>

#include <box2d/box2d.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"

namespace platform {

namespace {

/// Box2D may not be changed while it steps; game code never runs then, so this only
/// guards against engine mistakes.
bool can_change(const b2Body* body) {
    // No body is a normal state, so it raises no assert; the lock test needs a body to ask.
    if (!body) return false;
    if (body->GetWorld()->IsLocked()) {
        assert(!"Rigid_body changed inside a Box2D callback");
        return false;
    }
    return true;
}

}  // namespace

Rigid_body::~Rigid_body() {
    if (physics_) physics_->remove(*this);
}

void Rigid_body::set_body_type(Body_type type) {
    if (type == type_) return;
    type_ = type;
    if (!can_change(body_)) return;
    body_->SetType(type == Body_type::dynamic ? b2_dynamicBody : b2_kinematicBody);
    // SetType makes Box2D work the mass out afresh from the fixtures, so the mass set here has to
    // be applied again.
    mass_dirty_ = true;
}

glm::vec2 Rigid_body::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigid_body::set_velocity(glm::vec2 velocity) {
    velocity_ = velocity;
    if (can_change(body_)) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

glm::vec2 Rigid_body::position() const {
    if (!body_) return glm::vec2(transform().position());
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigid_body::set_fixed_rotation(bool fixed) {
    if (fixed == fixed_rotation_) return;
    fixed_rotation_ = fixed;
    if (!can_change(body_)) return;
    body_->SetFixedRotation(fixed);
    mass_dirty_ = true;
}

void Rigid_body::set_bullet(bool bullet) {
    bullet_ = bullet;
    if (can_change(body_)) body_->SetBullet(bullet);
}

void Rigid_body::set_mass(float mass) {
    // Zero, negatives and NaN all fail the comparison and become 1, so mass_ stays positive.
    mass_ = mass > 0.0f ? mass : 1.0f;
    mass_dirty_ = true;
}

void Rigid_body::on_enable() {
    if (!Engine::exists()) {
        assert(!"a Rigid_body needs a live Engine");
        return;
    }
    physics_ = &Engine::get().physics();
    physics_->add(*this);
}

void Rigid_body::on_disable() {
    if (physics_) physics_->remove(*this);
}

void Rigid_body::on_destroy() {
    if (physics_) physics_->remove(*this);
}

}  // namespace platform
