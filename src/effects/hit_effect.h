#pragma once

#include <glm/vec3.hpp>

#include "core/pool.h"
#include "platform/behaviour.h"

namespace platform {
class Particle_system;
class Transform;
}  // namespace platform

/// A burst of ring particles with star sparks flying out between them: where a ghost touches
/// the player, on the chest and highscore screens and when the power-up is collected. Pooled
/// copies go back to `pool` once their last star has died; effects placed in a scene by
/// hand are played with single_spawn and simply stay.
class Hit_effect final : public platform::Behaviour {
public:
    /// The ring particles.
    platform::Particle_system* animation = nullptr;
    /// The star sparks; while any is alive a pooled effect stays out of its pool.
    platform::Particle_system* stars = nullptr;
    /// A second point of the effect (its floor point, which decides the draw order).
    platform::Transform* anchor = nullptr;

    /// Every pooled hit effect of the running scene.
    static inline Pool<Hit_effect> pool;

    /// Speed of a star spark, units per second.
    static constexpr float star_speed = 20.0f;

    /// Takes an effect from `pool` at position, plays it once, then moves its anchor to
    /// anchor_position. nullptr (and nothing shown) when the pool cannot make a copy.
    static Hit_effect* spawn(glm::vec3 position, glm::vec3 anchor_position);

    /// Plays the burst once where the effect stands, turned by a random whole angle.
    void single_spawn();

    /// Emits one fan of angle_size degrees (a ring at 360) around the system's up axis into
    /// system: particles at both edges and at random spacings of min_angle..max_angle in
    /// between, speeds in min_speed..max_speed; a star into stars_system (may be null) from
    /// the middle of every other gap, starting with the first, but never from the closing gap
    /// of a ring. A null system emits nothing.
    static void emit_hit_particles(float angle_size, float min_angle, float max_angle,
                                   float min_speed, float max_speed,
                                   platform::Particle_system* system,
                                   platform::Particle_system* stars_system);

    /// (0, s, 0) with s uniform in [min_speed, max_speed].
    static glm::vec3 calculate_speed(float min_speed, float max_speed);

    /// Returns a pooled effect whose stars have all died.
    void late_update() override;

    /// Whether the effect still shows sparks: live stars, or without a stars system, live
    /// ring particles.
    bool is_playing() const;
};
