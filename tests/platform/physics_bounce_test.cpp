#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

/// A closed 10 × 6 arena of frictionless, fully elastic walls (the defaults).
class Arena : public Physics_world {
protected:
    void SetUp() override {
        wall({-5.5f, 0.0f}, {1.0f, 8.0f});
        wall({5.5f, 0.0f}, {1.0f, 8.0f});
        wall({0.0f, 3.5f}, {12.0f, 1.0f});
        floor = &wall({0.0f, -3.5f}, {12.0f, 1.0f});
    }
    Box_collider* floor = nullptr;
};

class Ball_speed : public Arena, public ::testing::WithParamInterface<float> {};

// Grazing angles matter: with Box2D's default restitution threshold a ball meeting a wall
// at under 1 m/s of normal speed would stop bouncing and slide along it.
TEST_P(Ball_speed, KeepsSpeedAndBothComponentsOver10000Steps) {
    const float angle = GetParam() * 3.14159265f / 180.0f;
    const glm::vec2 start{12.0f * std::cos(angle), 12.0f * std::sin(angle)};
    Rigid_body& body = ball({0.3f, 0.1f}, start);
    auto& log = body.game_object().add<Physics_log>();

    for (int i = 0; i < 10000; ++i) {
        physics.step(dt);
        const glm::vec2 v = body.velocity();
        ASSERT_NEAR(glm::length(v), 12.0f, 1e-3f) << "step " << i;
        ASSERT_NEAR(std::abs(v.x), std::abs(start.x), 1e-3f) << "step " << i;
        ASSERT_NEAR(std::abs(v.y), std::abs(start.y), 1e-3f) << "step " << i;
    }
    const glm::vec3 p = body.transform().position();
    EXPECT_LT(std::abs(p.x), 5.0f);
    EXPECT_LT(std::abs(p.y), 3.0f);
    // 2000 world units flown in a 10 × 6 box: hundreds of wall hits.
    EXPECT_GT(log.count("collision"), 150);
}

INSTANTIATE_TEST_SUITE_P(Angles, Ball_speed, ::testing::Values(0.0f, 1.0f, 30.0f, 45.0f, 89.0f));

TEST_F(Arena, RestitutionMixesByProductSoADeadBodyStopsAtABouncyWall) {
    // A running figure must stop at a wall rather than bounce off it, although the walls
    // stay fully elastic for the ball.
    Rigid_body& figure = ball({3.0f, 0.0f}, {3.0f, 0.0f}, 0.3f);
    figure.game_object().get<Circle_collider>()->set_restitution(0.0f);
    steps(60);
    EXPECT_NEAR(figure.velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(figure.position().x, 5.0f - 0.3f, 0.02f);
}

TEST_F(Arena, FrictionMixesByGeometricMeanAndDefaultsToNone) {
    // A body pressed onto the floor while sliding along it loses speed only when both the
    // floor and the body have friction.
    struct Case {
        float floor_friction;
        float body_friction;
        bool slows;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false}, {1.0f, 0.0f, false}, {0.0f, 1.0f, false}, {1.0f, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floor_friction << " x " << c.body_friction);
        floor->set_friction(c.floor_friction);
        Rigid_body& slider = ball({-3.0f, -2.6f}, {4.0f, -1.0f}, 0.3f);
        auto& collider = *slider.game_object().get<Circle_collider>();
        collider.set_friction(c.body_friction);
        collider.set_restitution(0.0f);
        for (int i = 0; i < 20; ++i) {
            slider.set_velocity({4.0f, -1.0f});  // keep pressing onto the floor
            physics.step(dt);
        }
        if (c.slows)
            EXPECT_LT(slider.velocity().x, 4.0f - 0.1f);
        else
            EXPECT_NEAR(slider.velocity().x, 4.0f, 1e-3f);
        slider.game_object().set_active(false);
    }
}

}  // namespace
}  // namespace physics_test
