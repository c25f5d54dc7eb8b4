#pragma once

#include <glm/vec2.hpp>

#include "core/pool.h"
#include "platform/behaviour.h"

namespace platform {
class Particle_system;
}

/// The burst where the ball meets a ghost: a fan of particles with star sparks, turned along
/// the contact normal. Pooled; a copy goes back to `pool` once its last star has died.
class Ball_hit final : public platform::Behaviour {
public:
    /// The fan particles and the star sparks.
    platform::Particle_system* system = nullptr;
    platform::Particle_system* stars = nullptr;

    /// Every pooled burst of the running scene (the scene's pool filler fills it with 3).
    static inline Pool<Ball_hit> pool;
    /// Copies the pool filler makes at scene start.
    static constexpr int start_count = 3;

    /// Takes a burst from `pool` at position, emits its fan and turns its up axis along
    /// direction. nullptr (and nothing shown) when the pool cannot make a copy.
    static Ball_hit* spawn(glm::vec2 position, glm::vec2 direction);

    /// Returns a pooled burst whose stars have all died.
    void late_update() override;
};
