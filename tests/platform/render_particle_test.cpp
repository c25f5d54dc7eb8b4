/*
 * Drives one particle system through its life: emission, ageing, drag, space, appearance, playback
 * and frozen time. Tests of timing run whole engine frames of 1/60 s, while those that need an
 * exact age call simulate() directly with a step in seconds. Results are read from the particle
 * list or, after draw(), from pixels. No emission rate is set in SetUp, so outside the playback
 * test the counts include only particles emitted by hand.
 */
#include <cmath>

#include "platform/particle_system.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Particle_system;

class Render_particles : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        system_object = &harness->scene->create("particles");
        system = &system_object->add<Particle_system>();
        system->start_lifetime = 1.0f;
    }

    platform::Game_object* system_object = nullptr;
    Particle_system* system = nullptr;
};

TEST_F(Render_particles, ParticlesDieAtTheEndOfTheirLifetime) {
    system->start_lifetime = 0.5f;
    // With one argument, emit() takes a velocity and starts at the system; with two, the position
    // comes first and the velocity second.
    system->emit({0.0f, 0.0f, 0.0f});
    harness->frames(15);  // 0.25 s
    system->emit({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(system->particle_count(), 2);
    harness->frames(14);  // the first is 0.4833 s old
    EXPECT_EQ(system->particle_count(), 2);
    // The first particle reaches 30 / 60 = 0.5 s and is removed. The survivor moves to index 0, so
    // an index does not identify a particle across frames.
    harness->frames(1);
    EXPECT_EQ(system->particle_count(), 1);
    EXPECT_NEAR(system->particle(0).age, 0.25f, 1e-4f) << "the survivor is the younger one";
    harness->frames(15);
    EXPECT_EQ(system->particle_count(), 0);
}

// Each particle carries its number as x velocity, so index 4 holding 4 shows that emits 5 to 7
// were refused and did not overwrite older particles.
TEST_F(Render_particles, FullBufferDropsNewParticles) {
    system->set_max_particles(5);
    for (int i = 0; i < 8; ++i)
        system->emit({static_cast<float>(i), 0.0f, 0.0f});
    EXPECT_EQ(system->particle_count(), 5);
    EXPECT_FLOAT_EQ(system->particle(4).velocity.x, 4.0f) << "the first five are kept";
    system->clear();
    EXPECT_EQ(system->particle_count(), 0);
    system->emit({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(system->particle_count(), 1);
}

TEST_F(Render_particles, DragSlowsTheSameAtAnyFrameRate) {
    system->drag = 2.0f;
    // Long enough that neither run loses its particle within the half second.
    system->start_lifetime = 10.0f;
    system->emit({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    system->simulate(0.5f);
    // Copied by value, because the system is cleared and index 0 filled again before the
    // comparison.
    const Particle_system::Particle one_step = system->particle(0);
    system->clear();
    system->emit({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    for (int i = 0; i < 50; ++i)
        system->simulate(0.01f);
    const Particle_system::Particle many_steps = system->particle(0);

    // Drag k decays speed as v·e^(-kt), and the distance is v(1 - e^(-kt)) / k. With v = 10, k = 2
    // and t = 0.5 that is about 3.68 and 3.16, whether taken in one step or fifty.
    const float speed = 10.0f * std::exp(-1.0f);
    const float distance = 10.0f * (1.0f - std::exp(-1.0f)) / 2.0f;
    EXPECT_NEAR(one_step.velocity.x, speed, 1e-4f);
    EXPECT_NEAR(many_steps.velocity.x, speed, 1e-3f);
    EXPECT_NEAR(one_step.position.x, distance, 1e-4f);
    EXPECT_NEAR(many_steps.position.x, distance, 1e-3f);
}

TEST_F(Render_particles, EmittedVelocityTurnsWithTheSystem) {
    system_object->transform().set_position({1.0f, 2.0f, 0.0f});
    system_object->transform().set_local_euler_angles({0.0f, 0.0f, 90.0f});
    system->emit({0.0f, 3.0f, 0.0f});
    const Particle_system::Particle& p = system->particle(0);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.x, -3.0f, 1e-5f) << "up turned a quarter counter-clockwise";
    EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f);
}

TEST_F(Render_particles, WorldSpaceParticlesStayWhenTheSystemMoves) {
    for (bool world_space : {true, false}) {
        SCOPED_TRACE(world_space ? "world space" : "local space");
        // Clearing first keeps the world-space particle out of the local-space round, where it
        // would spoil the probe that must be black.
        system->clear();
        system->world_space = world_space;
        system_object->transform().set_position({0.0f, 0.0f, 0.0f});
        system->emit({0.0f, 0.0f, 0.0f});
        system_object->transform().set_position({-2.0f, 0.0f, 0.0f});
        draw();
        const glm::vec2 expected = world_space ? glm::vec2(0.0f, 0.0f) : glm::vec2(-2.0f, 0.0f);
        const glm::vec2 elsewhere = world_space ? glm::vec2(-2.0f, 0.0f) : glm::vec2(0.0f, 0.0f);
        EXPECT_TRUE(near_color(at(expected), white));
        EXPECT_TRUE(near_color(at(elsewhere), black));
    }
}

TEST_F(Render_particles, SizeAndColourFollowTheirAge) {
    system->start_size = 1.0f;
    system->size_over_lifetime = platform::Curve::linear(1.0f, 0.0f);
    system->color_over_lifetime =
        platform::Color_gradient::linear({1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
    system->emit({0.0f, 0.0f, 0.0f});
    // At a tenth of its one-second life the colour is 0.9 red and 0.1 blue, or (230, 0, 26), and
    // the half width is 0.45, just past the probe at 0.4.
    system->simulate(0.1f);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), {230, 0, 26, 255}, 6));
    EXPECT_TRUE(near_color(at({0.4f, 0.0f}), {230, 0, 26, 255}, 6)) << "0.9 wide at 10 %";
    // The age is now 0.75 s: a quarter red, three quarters blue, and a half width of 0.125.
    system->simulate(0.65f);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), {64, 0, 191, 255}, 6));
    EXPECT_TRUE(near_color(at({0.2f, 0.0f}), black)) << "0.25 wide at 75 %";
}

TEST_F(Render_particles, PlayStopAndClear) {
    // One particle every 0.1 s, each living 0.72 s; counts are taken away from the edges.
    system->emission_rate = 10.0f;
    system->start_lifetime = 0.72f;
    EXPECT_TRUE(system->is_playing()) << "plays on awake";
    harness->frames(63);  // 1.05 s: the ones emitted at 0.4 .. 1.0 s live
    EXPECT_EQ(system->particle_count(), 7);
    system->stop();
    harness->frames(30);  // 1.55 s: those of 0.9 and 1.0 s live
    EXPECT_EQ(system->particle_count(), 2) << "stopping keeps the live particles";
    EXPECT_TRUE(system->is_alive());
    system->emit({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(system->particle_count(), 3) << "single emits work while stopped";
    system->clear();
    EXPECT_FALSE(system->is_alive());
    system->play();
    // In 0.55 s five are emitted, at 0.1 to 0.5 s, and the oldest is only 0.45 s old.
    harness->frames(33);
    EXPECT_EQ(system->particle_count(), 5);
}

TEST_F(Render_particles, FrozenTimeHoldsParticlesUnlessUnscaled) {
    system->emit({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    platform::Time::time_scale = 0.0f;
    harness->frames(120);
    EXPECT_EQ(system->particle_count(), 1);
    EXPECT_FLOAT_EQ(system->particle(0).position.x, 0.0f);
    system->unscaled_time = true;
    // Two seconds of unscaled time exceed the one-second lifetime, so the particle dies although
    // the scale is still 0.
    harness->frames(120);
    EXPECT_EQ(system->particle_count(), 0);
    // The scale is static and outlives the fixture. EXPECT checks do not end the test, so it is
    // put back even after a failure.
    platform::Time::time_scale = 1.0f;
}

TEST_F(Render_particles, DeactivatingTheObjectClearsParticles) {
    system->emit({0.0f, 0.0f, 0.0f});
    system_object->set_active(false);
    EXPECT_EQ(system->particle_count(), 0);
    // Waking the object again must not bring the old particle back.
    system_object->set_active(true);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));
}

}  // namespace
}  // namespace render_test
