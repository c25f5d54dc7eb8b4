/*
 * Writes local y from a looping cosine wave around start_y, keeping the current x and z so other
 * movement survives.
 */
#include "frontend/world_hover.h"

#include "core/curves.h"
#include "platform/transform.h"

World_hover::World_hover() {
    animation.looping = true;
}

void World_hover::awake() {
    start_y = transform().local_position().y;
    animation.next_keyframe([this](float t) {
        const glm::vec3 p = transform().local_position();
        transform().set_local_position({p.x, start_y + Curves::cosine_wave(t) * height, p.z});
    });
}
