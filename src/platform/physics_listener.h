#pragma once

#include <box2d/box2d.h>

namespace platform {

class Physics;

/// Engine-internal: Box2D's contact filter and listener for Physics. It only forwards to
/// Physics, which copies what it needs; nothing here touches the world or game code.
class Physics_listener final : public b2ContactFilter, public b2ContactListener {
public:
    explicit Physics_listener(Physics& physics) : physics_(physics) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* old_manifold) override;

private:
    Physics& physics_;
};

}  // namespace platform
