#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/pool.h"
#include "platform/behaviour.h"

class Ball_settings;
class Sound_player;

namespace platform {
class Audio_source;
class Particle_system;
}  // namespace platform

/// The ball's bounce sound at floor bounces and counted wall hits, with a puff of dust.
/// Pooled, so overlapping bounces each get their own copy; a copy returns itself once its
/// sound has played out and its dust has settled.
class Ball_sound final : public platform::Behaviour {
public:
    platform::Audio_source* source = nullptr;
    /// The random-pitch player on the same object.
    Sound_player* player = nullptr;
    platform::Particle_system* dust = nullptr;

    /// Every pooled copy of the running scene (the scene's pool filler fills it with
    /// start_count). A copy lives as long as its dust (0.4 s); in that time the ball may bounce
    /// on the floor and hit walls in a corner, and a dry pool would build a copy in play.
    static inline Pool<Ball_sound> pool;
    static constexpr int start_count = 6;

    /// Plays the current ball settings' clip and volume at position with a random pitch,
    /// puffs dust and turns the copy's up axis along direction (world up for floor bounces,
    /// the wall's normal for wall hits). Nothing when no copy can be made.
    static Ball_sound* play(glm::vec3 position, glm::vec2 direction, const Ball_settings* settings);

    /// Returns the copy to its pool when silent and without dust.
    void late_update() override;
};
