/*
 * Hands Box2D's collision filter and contact callbacks straight to Physics, returning its
 * collision verdict; PreSolve leaves out the old manifold.
 */
#include "platform/physics_listener.h"

#include "platform/physics.h"

namespace platform {

bool Physics_listener::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return physics_.should_collide(a, b);
}

void Physics_listener::BeginContact(b2Contact* contact) {
    physics_.begin_contact(contact);
}

void Physics_listener::PreSolve(b2Contact* contact, const b2Manifold* /*old_manifold*/) {
    physics_.pre_solve(contact);
}

}  // namespace platform
