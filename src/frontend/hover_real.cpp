/*
 * Offsets local y from its height at awake; x and z are reread each step, so other movement along
 * them is kept.
 */
#include "frontend/hover_real.h"

#include "core/helper.h"
#include "platform/transform.h"

Hover_real::Hover_real() {
    animation.looping = true;
}

void Hover_real::awake() {
    start_y = transform().local_position().y;
    animation.next_keyframe([this](float t) {
        const glm::vec3 p = transform().local_position();
        transform().set_local_position({p.x, start_y + Helper::cosinus_loop(t) * height, p.z});
    });
}
