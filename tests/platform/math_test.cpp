/*
 * Checks the 2D vector, rounding, comparison and rotation helpers against worked values, using
 * exact equality where the result should be exact and a small tolerance where trigonometry or
 * square roots round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"

namespace m = platform::math;

namespace {

TEST(Math, AnglesBetweenVectors) {
    struct Case {
        glm::vec2 from, to;
        float unsigned_angle, signed_angle;
    };
    // Angles are in degrees, and counterclockwise turns are positive.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90, 90},    {{1, 0}, {0, -1}, 90, -90},
        {{1, 0}, {-1, 0}, 180, 180},  // cross 0 counts as +1
        {{1, 0}, {1, 0}, 0, 0},      {{1, 0}, {1, 1}, 45, 45},
        {{0, 0}, {1, 0}, 0, 0},       // zero vector: no angle
        {{1e-16f, 0}, {0, 1}, 0, 0},  // below the engine's notion of "near zero"
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(m::angle(c.from, c.to), c.unsigned_angle, 1e-3f) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(m::signed_angle(c.from, c.to), c.signed_angle, 1e-3f)
            << c.from.x << "," << c.from.y;
    }
}

TEST(Math, NormalisingTinyVectorsGivesZero) {
    // 9e-6 falls under the cut-off and gives exact zero instead of a division by a tiny length;
    // 2e-5 is above it and gets full length.
    EXPECT_EQ(m::normalized(glm::vec2(9e-6f, 0)), glm::vec2(0));
    EXPECT_NEAR(glm::length(m::normalized(glm::vec2(2e-5f, 0))), 1.0f, 1e-6f);
    EXPECT_NEAR(m::normalized(glm::vec2(3, 4)).x, 0.6f, 1e-6f);
}

// Reflection is v - 2 * dot(v, n) * n: the dot is -1, so {1, -1} becomes {1, 1}. lerp holds its
// factor within 0 to 1, and clamp_magnitude leaves shorter vectors unchanged.
TEST(Math, ReflectAndClamps) {
    EXPECT_EQ(m::reflect({1, -1}, {0, 1}), glm::vec2(1, 1));
    EXPECT_EQ(m::lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(m::lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(m::clamp_magnitude({3, 4}, 1), glm::vec2(0.6f, 0.8f));
    EXPECT_EQ(m::clamp_magnitude({0.3f, 0.4f}, 1), glm::vec2(0.3f, 0.4f));
}

TEST(Math, RoundingHalvesGoToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2, where std::round would give 3.
    const std::pair<float, int> cases[] = {{0.5f, 0},    {1.5f, 2},   {2.5f, 2},   {3.5f, 4},
                                           {-0.5f, 0},   {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2},
                                           {2.5001f, 3}, {-2.6f, -3}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(m::round_to_int(value), expected) << value;
}

TEST(Math, ApproximatelyIsRelative) {
    EXPECT_TRUE(m::approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(m::approximately(1.0f, 1.00001f));
    // The allowed gap grows with the values: 0.5 at a million is the same ratio as 5e-7 at 1.
    EXPECT_TRUE(m::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(m::approximately(0.0f, 1e-30f));
    EXPECT_TRUE(m::approximately(0.0f, 0.0f));
}

TEST(Math, LookRotationTurnsUpOntoDirection) {
    const glm::vec2 directions[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.6f, -0.8f}, {-3, 4}};
    for (glm::vec2 d : directions) {
        // The direction need not have unit length, as {-3, 4} shows.
        const glm::vec3 up = m::look_rotation_up(d) * glm::vec3(0, 1, 0);
        const glm::vec2 unit = glm::normalize(d);
        EXPECT_NEAR(up.x, unit.x, 1e-5f);
        EXPECT_NEAR(up.y, unit.y, 1e-5f);
        EXPECT_NEAR(up.z, 0.0f, 1e-6f);
    }
}

TEST(Math, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 90}, {0, 180, 30}, {10, 20, 30}, {0, 0, 270}, {45, 0, 0}};
    for (glm::vec3 e : cases) {
        const glm::quat q = m::from_euler(e);
        const glm::quat back = m::from_euler(m::euler_angles(q));
        // Different Euler triples can describe one rotation, and q and -q are equal rotations too,
        // so the absolute dot product is compared.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // Angles are read back within a positive turn, so -90 returns as 270.
    EXPECT_NEAR(m::euler_angles(m::z_rotation(-90)).z, 270.0f, 1e-3f);
}

}  // namespace
