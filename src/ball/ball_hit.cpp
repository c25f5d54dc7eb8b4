#include "ball/ball_hit.h"

#include "core/transforms.h"
#include "effects/hit_effect.h"
#include "platform/particle_system.h"
#include "platform/transform.h"

Ball_hit* Ball_hit::spawn(glm::vec2 position, glm::vec2 direction) {
    Ball_hit* hit = pool.activate_with_position({position.x, position.y, 0.0f});
    if (!hit) return nullptr;
    // Turned before emitting: particles take the systems' axes as they are at emission, so
    // the fan opens around the contact normal.
    Transforms::set_sprite_direction(hit->transform(), direction);
    Hit_effect::emit_hit_particles(100.0f, 25.0f, 50.0f, 10.0f, 14.0f, hit->system, hit->stars);
    return hit;
}

void Ball_hit::late_update() {
    if (!stars || stars->particle_count() == 0) pool.deactivate(this);
}
