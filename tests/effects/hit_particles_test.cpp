#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/hit_effect.h"
#include "platform/math.h"
#include "platform/particle_system.h"
#include "platform/random.h"
#include "support/harness.h"

namespace {

using platform::Particle_system;

/// A fan as the systems received it: particle and star directions in degrees from the
/// first edge (so 0 .. angle_size), and their speeds.
struct Fan {
    std::vector<float> angles;
    std::vector<float> speeds;
    std::vector<float> star_angles;
    std::vector<float> star_speeds;
};

class Hit_particles : public ::testing::Test {
protected:
    Hit_particles() {
        system = &h.scene->create("system").add<Particle_system>();
        stars = &h.scene->create("stars").add<Particle_system>();
        for (Particle_system* particles : {system, stars}) {
            particles->play_on_awake = false;
            particles->set_max_particles(512);
        }
    }

    /// Angle of a velocity from the system's up axis, counter-clockwise, made relative to
    /// the first edge at −angle_size / 2 and brought into 0 .. 360.
    static float relative_angle(glm::vec3 velocity, float angle_size, float system_z) {
        const float from_up =
            platform::math::direction_angle(glm::vec2(velocity)) - 90.0f - system_z;
        float a = from_up + angle_size * 0.5f;
        a = std::fmod(a, 360.0f);
        if (a < 0.0f) a += 360.0f;
        if (a > 360.0f - 1e-3f) a = 0.0f;
        return a;
    }

    Fan emit(float angle_size, float min_angle, float max_angle, float min_speed, float max_speed,
             bool with_stars, float system_z = 0.0f) {
        system->clear();
        stars->clear();
        for (Particle_system* particles : {system, stars})
            particles->transform().set_local_euler_angles({0.0f, 0.0f, system_z});
        Hit_effect::emit_hit_particles(angle_size, min_angle, max_angle, min_speed, max_speed,
                                       system, with_stars ? stars : nullptr);
        Fan fan;
        for (int i = 0; i < system->particle_count(); ++i) {
            const glm::vec3 v = system->particle(i).velocity;
            fan.angles.push_back(relative_angle(v, angle_size, system_z));
            fan.speeds.push_back(glm::length(v));
        }
        for (int i = 0; i < stars->particle_count(); ++i) {
            const glm::vec3 v = stars->particle(i).velocity;
            fan.star_angles.push_back(relative_angle(v, angle_size, system_z));
            fan.star_speeds.push_back(glm::length(v));
        }
        return fan;
    }

    test::Harness h;
    Particle_system* system = nullptr;
    Particle_system* stars = nullptr;
};

struct Fan_case {
    std::string name;
    float angle_size, min_angle, max_angle, min_speed, max_speed;
    bool with_stars;
    int min_count, max_count;  // particles, over many draws
};

// The three fans the game emits: the hit burst's ring, the ball's hit burst and the dust of
// a bounce.
const Fan_case fan_cases[] = {
    {"ring", 360, 25, 70, 10, 14, true, 6, 13},
    {"racket_fan", 100, 25, 50, 10, 14, true, 4, 5},
    {"dust_fan", 135, 25, 50, 4, 5, false, 4, 6},
};

TEST_F(Hit_particles, FansHaveEdgesSpacingsSpeedsAndStarsInEveryOtherGap) {
    constexpr float eps = 0.05f;
    for (const Fan_case& c : fan_cases) {
        SCOPED_TRACE(c.name);
        const bool full = c.angle_size == 360.0f;
        int four_particle_fans = 0;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(seed);
            platform::Random::init_state(seed);
            Fan fan = emit(c.angle_size, c.min_angle, c.max_angle, c.min_speed, c.max_speed,
                           c.with_stars);
            const int count = static_cast<int>(fan.angles.size());
            ASSERT_GE(count, c.min_count);
            ASSERT_LE(count, c.max_count);
            if (count == 4) ++four_particle_fans;
            for (float s : fan.speeds) {
                EXPECT_GE(s, c.min_speed - 1e-3f);
                EXPECT_LE(s, c.max_speed + 1e-3f);
            }

            // Edges: the first edge always; the other edge too unless the fan is a ring.
            std::vector<float> sorted = fan.angles;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_NEAR(sorted.front(), 0.0f, eps);
            if (full)
                sorted.push_back(360.0f);  // the ring closes on its first edge
            else
                EXPECT_NEAR(sorted.back(), c.angle_size, eps);

            // Gaps between neighbours: min..max each, the closing one less than max.
            std::vector<float> gaps;
            for (std::size_t i = 1; i < sorted.size(); ++i)
                gaps.push_back(sorted[i] - sorted[i - 1]);
            for (float g : gaps) {
                EXPECT_GE(g, c.min_angle - eps);
                EXPECT_LE(g, c.max_angle + eps);
            }
            EXPECT_LT(gaps.back(), c.max_angle + eps);

            // Stars: the middles of gaps 0, 2, 4, ..., never the closing gap of a ring.
            std::vector<float> expected_stars;
            if (c.with_stars)
                for (std::size_t i = 0; i < gaps.size(); i += 2) {
                    if (full && i + 1 == gaps.size()) continue;
                    expected_stars.push_back(sorted[i] + gaps[i] * 0.5f);
                }
            std::vector<float> star_angles = fan.star_angles;
            std::sort(star_angles.begin(), star_angles.end());
            ASSERT_EQ(star_angles.size(), expected_stars.size());
            for (std::size_t i = 0; i < star_angles.size(); ++i)
                EXPECT_NEAR(star_angles[i], expected_stars[i], eps);
            for (float s : fan.star_speeds)
                EXPECT_NEAR(s, Hit_effect::star_speed, 1e-3f);
        }
        if (c.name == "racket_fan") {
            EXPECT_EQ(four_particle_fans, 300) << "a fifth needs two spacings of exactly 25";
        }
    }
}

TEST_F(Hit_particles, LeavingOutTheStarsKeepsTheParticlePattern) {
    for (const Fan_case& c : fan_cases) {
        SCOPED_TRACE(c.name);
        platform::Random::init_state(77);
        const Fan with =
            emit(c.angle_size, c.min_angle, c.max_angle, c.min_speed, c.max_speed, true);
        platform::Random::init_state(77);
        const Fan without =
            emit(c.angle_size, c.min_angle, c.max_angle, c.min_speed, c.max_speed, false);
        EXPECT_EQ(without.angles, with.angles);
        EXPECT_EQ(without.speeds, with.speeds);
        EXPECT_TRUE(without.star_angles.empty());
        EXPECT_EQ(stars->particle_count(), 0);
    }
}

TEST_F(Hit_particles, AFanOpensAroundTheSystemsOwnUpAxis) {
    // Turned by 90°, the system's up axis points left (180° from the x axis): a 100° fan
    // spans 130° .. 230°.
    platform::Random::init_state(5);
    emit(100, 25, 50, 10, 14, false, 90.0f);
    float lowest = 360.0f, highest = 0.0f;
    for (int i = 0; i < system->particle_count(); ++i) {
        float a = platform::math::direction_angle(glm::vec2(system->particle(i).velocity));
        if (a < 0.0f) a += 360.0f;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_NEAR(lowest, 130.0f, 0.05f);
    EXPECT_NEAR(highest, 230.0f, 0.05f);
}

TEST_F(Hit_particles, CalculateSpeedPointsUpWithinItsBounds) {
    platform::Random::init_state(3);
    float lowest = 100.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 v = Hit_effect::calculate_speed(10.0f, 14.0f);
        ASSERT_EQ(v.x, 0.0f);
        ASSERT_EQ(v.z, 0.0f);
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
    }
    EXPECT_GE(lowest, 10.0f);
    EXPECT_LE(highest, 14.0f);
    EXPECT_LT(lowest, 10.05f);
    EXPECT_GT(highest, 13.95f);
}

TEST_F(Hit_particles, SpacingsThatNeverCloseTheFanStillEnd) {
    // With no minimum spacing a step may be 0, and a negative one walks backwards; either
    // way the emission ends with a bounded number of particles.
    const float bad[][2] = {{0.0f, 10.0f}, {-5.0f, -1.0f}, {0.0f, 0.0f}};
    for (const auto& spacing : bad) {
        SCOPED_TRACE(spacing[0]);
        platform::Random::init_state(9);
        emit(360, spacing[0], spacing[1], 10, 14, true);
        EXPECT_LE(system->particle_count(), 362);
        EXPECT_GE(system->particle_count(), 1);
    }
}

TEST_F(Hit_particles, NoSystemEmitsNothing) {
    Hit_effect::emit_hit_particles(360, 25, 70, 10, 14, nullptr, stars);
    EXPECT_EQ(stars->particle_count(), 0);
}

}  // namespace
