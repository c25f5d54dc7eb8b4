#include "physics_fixture.h"

namespace physics_test {
namespace {

using Contacts = Physics_world;

TEST_F(Contacts, ArriveAfterTheStepWithNormalsTowardEachReceiver) {
    Box_collider& right_wall = wall({2.0f, 0.0f}, {1.0f, 4.0f});
    auto& wall_log = right_wall.game_object().add<Physics_log>();
    Rigid_body& body = ball({0.0f, 0.0f}, {12.0f, 0.0f}, 0.25f);
    auto& ball_log = body.game_object().add<Physics_log>();
    auto& ball_collider = *body.game_object().get<Circle_collider>();

    int steps_taken = 0;
    while (ball_log.entries.empty() && steps_taken < 30) {
        physics.step(dt);
        ++steps_taken;
    }
    ASSERT_EQ(ball_log.count("collision"), 1);
    ASSERT_EQ(wall_log.count("collision"), 1);

    const auto& to_ball = *ball_log.first("collision");
    const auto& to_wall = *wall_log.first("collision");
    // Reported outside Box2D's step, with the body's pose already written back.
    EXPECT_FALSE(to_ball.world_locked);
    EXPECT_FALSE(to_wall.world_locked);
    EXPECT_EQ(to_ball.position, body.transform().position());

    // The ball hears of the wall, pushed back toward -x; the wall hears of the ball, +x.
    EXPECT_EQ(to_ball.collision.collider, &right_wall);
    EXPECT_EQ(to_ball.collision.rigid_body, nullptr);
    EXPECT_EQ(to_ball.collision.own_collider, &ball_collider);
    EXPECT_EQ(to_ball.collision.own_rigid_body, &body);
    EXPECT_NEAR(to_ball.collision.normal().x, -1.0f, 1e-4f);
    EXPECT_NEAR(to_ball.collision.normal().y, 0.0f, 1e-4f);
    EXPECT_EQ(to_wall.collision.collider, &ball_collider);
    EXPECT_EQ(to_wall.collision.rigid_body, &body);
    EXPECT_NEAR(to_wall.collision.normal().x, 1.0f, 1e-4f);

    // One point, on the wall's face; velocities as they were when the two met.
    ASSERT_EQ(to_ball.collision.contact_count, 1);
    EXPECT_NEAR(to_ball.collision.contacts[0].point.x, 1.5f, 0.02f);
    EXPECT_NEAR(to_ball.collision.contacts[0].point.y, 0.0f, 1e-4f);
    EXPECT_EQ(to_ball.collision.contacts[0].collider, &right_wall);
    EXPECT_NEAR(to_ball.collision.relative_velocity.x, -12.0f, 1e-3f);
    EXPECT_NEAR(to_wall.collision.relative_velocity.x, 12.0f, 1e-3f);

    // It bounced back: the touch is over and is not reported again.
    EXPECT_LT(body.velocity().x, 0.0f);
    steps(10);
    EXPECT_EQ(ball_log.count("collision"), 1);
    EXPECT_EQ(wall_log.count("collision"), 1);
}

TEST_F(Contacts, ColliderOnAChildReportsToItselfAndToItsBodysObject) {
    Game_object& root = object("root", {0.0f, 0.0f});
    auto& body = root.add<Rigid_body>();
    body.set_velocity({6.0f, 0.0f});
    auto& root_log = root.add<Physics_log>();
    Game_object& arm = object("arm", {0.0f, 0.0f}, &root);
    arm.transform().set_local_position({1.0f, 0.0f, 0.0f});
    auto& arm_log = arm.add<Physics_log>();
    Game_object& hand = object("hand", {0.0f, 0.0f}, &arm);
    hand.transform().set_local_position({0.0f, 0.0f, 0.0f});
    auto& hand_collider = hand.add<Circle_collider>();
    hand_collider.set_radius(0.2f);
    auto& hand_log = hand.add<Physics_log>();

    Box_collider& target = wall({2.0f, 0.0f}, {0.4f, 2.0f});
    auto& target_log = target.game_object().add<Physics_log>();
    steps(30);

    // The hand's collider belongs to the root's body and reports to hand and root only.
    EXPECT_EQ(hand_collider.rigid_body(), &body);
    EXPECT_EQ(hand_log.count("collision"), 1);
    EXPECT_EQ(root_log.count("collision"), 1);
    EXPECT_EQ(arm_log.count("collision"), 0);
    ASSERT_EQ(target_log.count("collision"), 1);
    EXPECT_EQ(target_log.first("collision")->collision.rigid_body, &body);
    // The hand, 1 unit ahead of the body, met the wall's face (x = 1.8) and took the body
    // back with it.
    const float hand_x = hand_log.first("collision")->position.x;
    EXPECT_NEAR(hand_x, 1.8f - 0.2f, 0.15f);
    EXPECT_NEAR(root_log.first("collision")->position.x, hand_x - 1.0f, 1e-4f);
    EXPECT_LT(body.velocity().x, 0.0f);
}

TEST_F(Contacts, CurrentContactsGoIntoTheCallersBuffer) {
    wall({2.0f, 0.0f}, {1.0f, 4.0f});
    wall({0.0f, -1.0f}, {8.0f, 1.0f});
    // A feet box pressed into the corner of the right wall and the floor.
    Game_object& figure = object("figure", {1.0f, -0.3f});
    auto& body = figure.add<Rigid_body>();
    auto& feet = figure.add<Box_collider>();
    feet.set_size({0.6f, 0.2f});
    feet.set_restitution(0.0f);
    for (int i = 0; i < 30; ++i) {
        body.set_velocity({2.0f, -2.0f});
        physics.step(dt);
    }
    platform::Contact_point buffer[8];
    const int n = feet.get_contacts(buffer);
    ASSERT_GE(n, 2);
    bool from_wall = false;
    bool from_floor = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(buffer[i].own_collider, &feet);
        EXPECT_EQ(buffer[i].rigid_body, nullptr);
        from_wall |= buffer[i].normal.x < -0.99f;  // pointing away from the wall, at us
        from_floor |= buffer[i].normal.y > 0.99f;
    }
    EXPECT_TRUE(from_wall);
    EXPECT_TRUE(from_floor);
    // A short buffer takes what fits.
    EXPECT_EQ(feet.get_contacts(std::span<platform::Contact_point>(buffer, 1)), 1);
}

TEST_F(Contacts, CollisionMatrixAndLayersDecideWhoMeets) {
    const int ball_layer = physics.add_layer("ball");
    const int wall_layer = physics.add_layer("wall");
    ASSERT_GT(ball_layer, 0);
    EXPECT_EQ(physics.add_layer("ball"), ball_layer);
    EXPECT_EQ(physics.layer_index("wall"), wall_layer);
    EXPECT_EQ(physics.layer_index("nothing"), -1);
    EXPECT_EQ(physics.layer_name(ball_layer), "ball");
    EXPECT_EQ(physics.layer_mask("wall"), platform::Physics::mask_of(wall_layer));

    physics.set_layer_collision(ball_layer, wall_layer, false);
    EXPECT_FALSE(physics.layers_collide(wall_layer, ball_layer));
    EXPECT_TRUE(physics.layers_collide(ball_layer, ball_layer));

    Box_collider& barrier = wall({2.0f, 0.0f}, {0.5f, 4.0f}, wall_layer);
    Rigid_body& body = ball({0.0f, 0.0f}, {6.0f, 0.0f}, 0.2f, ball_layer);
    auto& log = body.game_object().add<Physics_log>();
    steps(40);  // 4 units: through the barrier
    EXPECT_EQ(log.count("collision"), 0);
    EXPECT_GT(body.position().x, 3.0f);

    // Moving the barrier to another layer lets it stop the ball on the way back.
    body.set_velocity({-6.0f, 0.0f});
    barrier.game_object().layer = 0;
    steps(40);
    EXPECT_EQ(log.count("collision"), 1);
    EXPECT_GT(body.velocity().x, 0.0f);

    // And turning the pair back on in the matrix works on existing colliders.
    barrier.game_object().layer = wall_layer;
    physics.set_layer_collision(ball_layer, wall_layer, true);
    body.set_velocity({-6.0f, 0.0f});
    steps(40);
    EXPECT_EQ(log.count("collision"), 2);
}

}  // namespace
}  // namespace physics_test
