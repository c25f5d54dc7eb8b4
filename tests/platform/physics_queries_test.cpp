#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using platform::Layer_mask;
using platform::Physics;
using platform::Raycast_hit;

/// Two walls to the right of the origin on different layers, and a trigger between them.
class Queries : public Physics_world {
protected:
    void SetUp() override {
        near_layer = physics.add_layer("near");
        far_layer = physics.add_layer("far");
        sensor_layer = physics.add_layer("sensor");
        near_wall = &wall({2.0f, 0.0f}, {1.0f, 4.0f}, near_layer);
        far_wall = &wall({5.0f, 0.0f}, {1.0f, 4.0f}, far_layer);
        sensor = &wall({3.5f, 0.0f}, {0.5f, 4.0f}, sensor_layer);
        sensor->set_trigger(true);
    }
    Layer_mask mask(int layer) const { return Physics::mask_of(layer); }

    int near_layer = 0, far_layer = 0, sensor_layer = 0;
    Box_collider* near_wall = nullptr;
    Box_collider* far_wall = nullptr;
    Box_collider* sensor = nullptr;
};

TEST_F(Queries, RaycastReportsTheNearestColliderOfTheMask) {
    struct Case {
        const char* name;
        Layer_mask mask;
        bool hit_triggers;
        Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {"everything", Physics::all_layers, true, nullptr, 1.5f},
        {"near only", mask(near_layer), true, nullptr, 1.5f},
        {"far only", mask(far_layer), true, nullptr, 4.5f},
        {"far and sensor", mask(far_layer) | mask(sensor_layer), true, nullptr, 3.25f},
        {"far and sensor, triggers ignored", mask(far_layer) | mask(sensor_layer), false, nullptr,
         4.5f},
        {"no layer", 0, true, nullptr, 0.0f},
    };
    Collider* expected[] = {near_wall, near_wall, far_wall, sensor, far_wall, nullptr};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        physics.queries_hit_triggers = c.hit_triggers;
        Raycast_hit hit;
        const bool found = physics.raycast({0.0f, 1.0f}, {2.0f, 0.0f}, 10.0f, c.mask, hit);
        ASSERT_EQ(found, expected[i] != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider, expected[i]);
        EXPECT_EQ(hit.rigid_body, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.fraction, c.distance / 10.0f, 1e-5f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
    physics.queries_hit_triggers = true;
    Raycast_hit hit;
    EXPECT_FALSE(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 1.0f, Physics::all_layers, hit))
        << "too short";
    EXPECT_FALSE(physics.raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 10.0f, Physics::all_layers, hit))
        << "no direction";
    // Starting inside the near wall, the ray leaves it and meets the next collider.
    ASSERT_TRUE(physics.raycast({2.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, Physics::all_layers, hit));
    EXPECT_EQ(hit.collider, sensor);
}

TEST_F(Queries, BoxCastStopsWhereTheBoxFirstTouches) {
    // A 0.6 × 0.2 feet box dashing right from the origin: its right edge meets the near
    // wall's face (x = 1.5) after 1.2 units.
    Raycast_hit hit;
    ASSERT_TRUE(physics.box_cast({0.0f, 0.0f}, {0.6f, 0.2f}, 0.0f, {1.0f, 0.0f}, 3.0f,
                                 mask(near_layer), hit));
    EXPECT_EQ(hit.collider, near_wall);
    EXPECT_NEAR(hit.distance, 1.2f, 0.02f);
    EXPECT_NEAR(hit.fraction, hit.distance / 3.0f, 1e-5f);
    EXPECT_NEAR(hit.centroid.x, hit.distance, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
    // The same box turned 90 degrees is 0.6 tall and 0.2 wide: it gets 0.2 further.
    ASSERT_TRUE(physics.box_cast({0.0f, 0.0f}, {0.6f, 0.2f}, 90.0f, {1.0f, 0.0f}, 3.0f,
                                 mask(near_layer), hit));
    EXPECT_NEAR(hit.distance, 1.4f, 0.02f);
    // Out of reach, or masked out.
    EXPECT_FALSE(physics.box_cast({0.0f, 0.0f}, {0.6f, 0.2f}, 0.0f, {1.0f, 0.0f}, 1.0f,
                                  mask(near_layer), hit));
    EXPECT_FALSE(physics.box_cast({0.0f, 0.0f}, {0.6f, 0.2f}, 0.0f, {1.0f, 0.0f}, 3.0f,
                                  mask(far_layer), hit));
}

TEST_F(Queries, CastsFromRestingOnAWallHitOnlyWhenMovingIntoIt) {
    // A figure standing against the near wall can dash away from it and along it, but not
    // into it; one pushed into the wall cannot dash deeper.
    struct Case {
        glm::vec2 origin;
        glm::vec2 direction;
        bool hit;
    };
    const Case cases[] = {
        {{1.2f, 0.0f}, {1.0f, 0.0f}, true},    // touching, moving in
        {{1.2f, 0.0f}, {-1.0f, 0.0f}, false},  // touching, moving away
        {{1.2f, 0.0f}, {0.0f, 1.0f}, false},   // touching, moving along
        {{1.198f, 0.0f}, {1.0f, 1.0f}, true},  // a hair inside, moving in at 45°
        {{1.3f, 0.0f}, {1.0f, 0.0f}, true},    // half inside, moving in
        {{1.3f, 0.0f}, {-1.0f, 0.0f}, false},  // half inside, moving out
        {{1.3f, 0.0f}, {-1.0f, 1.0f}, false},  // half inside, moving out and up
        {{1.9f, 0.0f}, {1.0f, 0.0f}, true},    // deep inside, moving deeper
        {{1.9f, 0.0f}, {-1.0f, 0.0f}, false},  // deep inside, moving out the short way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.origin.x << " toward " << c.direction.x << "," << c.direction.y);
        Raycast_hit hit;
        const bool found = physics.box_cast(c.origin, {0.6f, 0.2f}, 0.0f, c.direction, 2.0f,
                                            mask(near_layer), hit);
        EXPECT_EQ(found, c.hit);
        if (found) {
            EXPECT_EQ(hit.distance, 0.0f);
            EXPECT_EQ(hit.centroid, c.origin);
            EXPECT_LT(glm::dot(hit.normal, glm::normalize(c.direction)), 0.0f);
        }
    }
}

TEST_F(Queries, CircleCastSweepsACircle) {
    Raycast_hit hit;
    ASSERT_TRUE(physics.circle_cast({0.0f, 1.0f}, 0.5f, {1.0f, 0.0f}, 5.0f, mask(near_layer), hit));
    EXPECT_EQ(hit.collider, near_wall);
    EXPECT_NEAR(hit.distance, 1.0f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // Passing above the wall's top edge (y = 2) with room to spare.
    EXPECT_FALSE(
        physics.circle_cast({0.0f, 2.6f}, 0.5f, {1.0f, 0.0f}, 5.0f, mask(near_layer), hit));
    // Clipping the corner: hit, with a slanted normal.
    ASSERT_TRUE(physics.circle_cast({0.0f, 2.3f}, 0.5f, {1.0f, 0.0f}, 5.0f, mask(near_layer), hit));
    EXPECT_GT(hit.distance, 1.0f);
    EXPECT_GT(hit.normal.y, 0.1f);
}

TEST_F(Queries, OverlapCircleFillsTheBufferWithMatchingColliders) {
    Collider* results[4] = {};
    // A circle reaching into the near wall and the sensor.
    EXPECT_EQ(physics.overlap_circle({2.9f, 0.0f}, 0.5f, Physics::all_layers, results), 2);
    EXPECT_EQ(physics.overlap_circle({2.9f, 0.0f}, 0.5f, mask(sensor_layer), results), 1);
    EXPECT_EQ(results[0], sensor);
    EXPECT_EQ(physics.overlap_circle({2.9f, 0.0f}, 0.5f, mask(far_layer), results), 0);
    physics.queries_hit_triggers = false;
    EXPECT_EQ(physics.overlap_circle({2.9f, 0.0f}, 0.5f, Physics::all_layers, results), 1);
    EXPECT_EQ(results[0], near_wall);
    physics.queries_hit_triggers = true;
    // The buffer's size caps the answer.
    EXPECT_EQ(physics.overlap_circle({2.9f, 0.0f}, 0.5f, Physics::all_layers,
                                     std::span<Collider*>(results, 1)),
              1);
    // The wall's true outline counts, not Box2D's skin around it.
    EXPECT_EQ(physics.overlap_circle({0.995f, 0.0f}, 0.5f, mask(near_layer), results), 0);
    EXPECT_EQ(physics.overlap_circle({1.005f, 0.0f}, 0.5f, mask(near_layer), results), 1);
}

TEST_F(Queries, SeeChangesMadeSinceTheLastStep) {
    Raycast_hit hit;
    // Moved by code: the wall is found at its new place before any step.
    near_wall->transform().set_position({1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, mask(near_layer), hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    // Resized, and a new collider.
    near_wall->set_size({0.2f, 4.0f});
    ASSERT_TRUE(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, mask(near_layer), hit));
    EXPECT_NEAR(hit.distance, 0.9f, 1e-4f);
    Box_collider& fresh = wall({0.5f, 0.0f}, {0.2f, 0.2f}, near_layer);
    ASSERT_TRUE(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, mask(near_layer), hit));
    EXPECT_EQ(hit.collider, &fresh);
    // Switched off: gone at once.
    fresh.set_enabled(false);
    ASSERT_TRUE(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, mask(near_layer), hit));
    EXPECT_EQ(hit.collider, near_wall);
}

}  // namespace
}  // namespace physics_test
