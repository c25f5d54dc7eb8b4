/*
 * Checks how bodies and colliders enter, leave and move through the physics world as their objects
 * are switched, destroyed, re-parented or moved by code. The tests change the scene, then compare
 * the world's counts, overlap queries and written-back transforms with the change. Some look
 * straight after the change and others after steps, because both queries and stepping have to pick
 * it up. Expected positions follow from velocity times steps / 60.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/math.h"

namespace physics_test {
namespace {

using platform::Physics;
using platform::Raycast_hit;

using Lifecycle = Physics_world;

// Counts colliders on all layers touching the circle. The buffer caps the answer at 8, so keep
// test scenes smaller than that.
int overlaps_at(Physics& physics, glm::vec2 center, float radius) {
    Collider* results[8];
    return physics.overlap_circle(center, radius, Physics::all_layers, results);
}

TEST_F(Lifecycle, DeactivatingAParentTakesItsCollidersOutOfTheWorld) {
    Game_object& root = object("root", {0.0f, 0.0f});
    auto& body = root.add<Rigid_body>();
    auto& own = root.add<Circle_collider>();
    Game_object& child = object("child", {1.0f, 0.0f}, &root);
    auto& child_box = child.add<Box_collider>();
    Game_object& loose = object("loose", {-3.0f, 0.0f});
    Game_object& static_child = object("static child", {-3.0f, 0.0f}, &loose);
    auto& static_box = static_child.add<Box_collider>();
    physics.sync();
    EXPECT_EQ(physics.collider_count(), 3);
    EXPECT_EQ(overlaps_at(physics, {0.0f, 0.0f}, 2.0f), 2);

    // The static box sits on a child of loose, so switching off only the parent must reach it too.
    // No sync or step follows, so the checks below need the change to show at once.
    root.set_active(false);
    loose.set_active(false);
    EXPECT_FALSE(own.in_world());
    EXPECT_FALSE(child_box.in_world());
    EXPECT_FALSE(static_box.in_world());
    EXPECT_FALSE(body.in_world());
    EXPECT_EQ(physics.collider_count(), 0);
    EXPECT_EQ(physics.body_count(), 0);
    EXPECT_EQ(overlaps_at(physics, {0.0f, 0.0f}, 5.0f), 0);

    root.set_active(true);
    // The query alone has to bring both colliders back, since nothing syncs first. loose stays
    // inactive, which is why the collider count ends at 2 and not 3.
    EXPECT_EQ(overlaps_at(physics, {0.0f, 0.0f}, 2.0f), 2);
    EXPECT_EQ(child_box.rigid_body(), &body);
    EXPECT_EQ(physics.collider_count(), 2);
}

TEST_F(Lifecycle, ADisabledBodyTakesItsCollidersAlongAndKeepsItsVelocity) {
    Rigid_body& body = ball({0.0f, 0.0f}, {3.0f, 0.0f}, 0.2f);
    auto& circle = *body.game_object().get<Circle_collider>();
    steps(10);
    body.set_enabled(false);
    EXPECT_FALSE(circle.in_world());
    steps(10);  // it stands still meanwhile, and stays found nowhere
    // 10 steps at 3 units per second give 10 * 3 / 60 = 0.5, and the 10 steps while disabled add
    // nothing. After re-enabling, another 0.5 leads to 1.0 without the velocity being set again.
    EXPECT_NEAR(body.transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(overlaps_at(physics, {0.5f, 0.0f}, 0.5f), 0);
    body.set_enabled(true);
    steps(10);
    EXPECT_TRUE(circle.in_world());
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(Lifecycle, DestroyedObjectsLeaveTheWorldAtTheEndOfTheFrame) {
    Rigid_body& body = ball({0.0f, 0.0f}, {1.0f, 0.0f});
    wall({3.0f, 0.0f}, {1.0f, 1.0f}).game_object().destroy();
    body.game_object().destroy();
    // destroy() only marks the objects; the end of this frame removes them. The step after it
    // shows the emptied world can still run.
    h.frames(1);
    steps(1);
    EXPECT_EQ(physics.body_count(), 0);
    EXPECT_EQ(physics.collider_count(), 0);
}

TEST_F(Lifecycle, ABodyAddedAboveAStaticColliderTakesItOver) {
    Game_object& root = object("root", {0.0f, 0.0f});
    Game_object& child = object("child", {0.0f, 0.0f}, &root);
    auto& circle = child.add<Circle_collider>();
    // Puts the circle into the world as a static collider first, so that the body added below has
    // to take over an existing one.
    physics.sync();
    EXPECT_EQ(circle.rigid_body(), nullptr);
    auto& body = root.add<Rigid_body>();
    body.set_velocity({6.0f, 0.0f});
    steps(10);
    EXPECT_EQ(circle.rigid_body(), &body);
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(overlaps_at(physics, {1.0f, 0.0f}, 0.1f), 1);
    // Nothing may stay behind at the old place. This holds while the circle's default radius is
    // under 0.9, as its centre is now 1 unit away.
    EXPECT_EQ(overlaps_at(physics, {0.0f, 0.0f}, 0.1f), 0);
}

TEST_F(Lifecycle, MovingATransformByCodeTeleportsItsBody) {
    Rigid_body& body = ball({0.0f, 0.0f}, {6.0f, 0.0f}, 0.2f);
    steps(10);
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-4f);  // written back each step

    body.transform().set_position({-4.0f, 2.0f, 0.5f});
    Raycast_hit hit;
    // Queries find it at once; the next step moves on from there at the same velocity.
    ASSERT_TRUE(physics.raycast({-6.0f, 2.0f}, {1.0f, 0.0f}, 5.0f, Physics::all_layers, hit));
    // The ray meets the ball's left edge: -4 - 0.2 = -4.2. One step at 6 units per second then
    // adds 0.1, giving -3.9.
    EXPECT_NEAR(hit.point.x, -4.2f, 1e-4f);
    physics.step(dt);
    EXPECT_NEAR(body.position().x, -3.9f, 1e-4f);
    EXPECT_NEAR(body.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 6.0f, 1e-5f);
    // Write-back keeps the transform's z.
    EXPECT_EQ(body.transform().position().z, 0.5f);

    // A moved parent carries the body along too.
    Game_object& holder = object("holder", {0.0f, 0.0f});
    // The holder is still at the origin, so parenting leaves the body at -3.9. With its velocity
    // zeroed, the holder's move alone accounts for -3.9 + 10 = 6.1.
    body.transform().set_parent(&holder.transform());
    body.set_velocity({0.0f, 0.0f});
    holder.transform().set_position({10.0f, 0.0f, 0.0f});
    physics.step(dt);
    EXPECT_NEAR(body.position().x, 6.1f, 1e-4f);
}

TEST_F(Lifecycle, OnlyBodiesWithFreeRotationTurnAndWriteTheirAngleBack) {
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "fixed rotation" : "free rotation");
        // A plank struck near one end by a fast ball.
        Game_object& plank = object("plank", {2.0f, 0.0f});
        auto& plank_body = plank.add<Rigid_body>();
        plank_body.set_fixed_rotation(fixed);
        plank.add<Box_collider>().set_size({0.2f, 2.0f});
        // The ball's edge starts 1.8 units from the plank's face and covers 0.2 per step, so it
        // hits after about 9 of the 20 steps, 0.2 below the plank's upper end.
        Rigid_body& striker = ball({0.0f, 0.8f}, {12.0f, 0.0f}, 0.1f);
        steps(20);
        // A small clockwise turn can read as nearly 360, so the free case takes the shorter way
        // round: 350 counts as 10.
        const float angle = platform::math::euler_angles(plank.transform().rotation()).z;
        if (fixed)
            EXPECT_EQ(angle, 0.0f);
        else
            EXPECT_GT(std::min(angle, 360.0f - angle), 1.0f);
        EXPECT_GT(plank_body.velocity().x, 0.1f);  // pushed either way
        // Both passes share one world, so this pair must leave before the next is built in the
        // same place.
        plank.set_active(false);
        striker.game_object().set_active(false);
    }
}

}  // namespace
}  // namespace physics_test
