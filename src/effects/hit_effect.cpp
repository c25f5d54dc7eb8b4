/*
 * Bursts particles in a fan of randomly spaced directions, with stars in alternate gaps. spawn
 * takes an effect from the pool and fires it at a random turn; late_update returns it once no
 * particles are left.
 */
#include "effects/hit_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/particle_system.h"
#include "platform/random.h"
#include "platform/transform.h"

namespace {

/// Emits one particle into system, its velocity turned counter-clockwise by degrees.
void emit_at(platform::Particle_system& system, float degrees, glm::vec3 velocity) {
    const glm::vec2 turned = platform::math::rotate(glm::vec2(velocity), degrees);
    system.emit(glm::vec3(turned, velocity.z));
}

/// Spacings that never add up (a minimum angle of 0 or less) would keep the fan open
/// forever; no fan has more gaps than this.
constexpr int max_gaps = 360;

}  // namespace

Hit_effect* Hit_effect::spawn(glm::vec3 position, glm::vec3 anchor_position) {
    Hit_effect* effect = pool.activate_with_position(position);
    if (!effect) return nullptr;
    effect->single_spawn();
    if (effect->anchor) effect->anchor->set_position(anchor_position);
    return effect;
}

void Hit_effect::single_spawn() {
    transform().set_local_euler_angles(
        {0.0f, 0.0f, static_cast<float>(platform::Random::range(0, 360))});
    emit_hit_particles(360.0f, 25.0f, 70.0f, 10.0f, 14.0f, animation, stars);
}

void Hit_effect::emit_hit_particles(float angle_size, float min_angle, float max_angle,
                                    float min_speed, float max_speed,
                                    platform::Particle_system* system,
                                    platform::Particle_system* stars_system) {
    // Without the main system no stars are emitted either.
    if (!system) return;
    const float h = -angle_size * 0.5f;
    emit_at(*system, h, calculate_speed(min_speed, max_speed));
    // On a full circle the edges at -180 and +180 degrees coincide, so the second would double the
    // first.
    const bool full = std::abs(angle_size - 360.0f) < 1e-3f;
    if (!full) emit_at(*system, -h, calculate_speed(min_speed, max_speed));

    float sum = 0.0f;
    bool star = true;
    for (int gaps = 0; gaps < max_gaps; ++gaps) {
        const float rest = angle_size - sum;
        // The upper bound leaves at least min_angle for the next gap: with limits 25 and 70 and 80
        // degrees left, the step is at most 55, leaving 25 or more.
        const float step =
            platform::Random::range(min_angle, std::min(max_angle, rest - min_angle));
        // Once less than max_angle is left, the remainder becomes the closing gap and the drawn
        // step goes unused. No particle follows, because the edge there has already been emitted.
        const bool last = rest < max_angle;
        const float gap = last ? rest : step;
        // The first gap has a star and the last gap of a full circle borders it, so a star there
        // would put two side by side.
        if (star && stars_system && !(full && last))
            emit_at(*stars_system, h + sum + gap * 0.5f, {0.0f, star_speed, 0.0f});
        if (last) break;
        sum += step;
        emit_at(*system, h + sum, calculate_speed(min_speed, max_speed));
        star = !star;
    }
}

glm::vec3 Hit_effect::calculate_speed(float min_speed, float max_speed) {
    return {0.0f, platform::Random::range(min_speed, max_speed), 0.0f};
}

bool Hit_effect::is_playing() const {
    // When stars is set it alone decides, even if particles of animation are still alive.
    if (stars) return stars->particle_count() > 0;
    return animation && animation->particle_count() > 0;
}

void Hit_effect::late_update() {
    if (!is_playing()) pool.deactivate(this);
}
