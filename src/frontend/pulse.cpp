/*
 * Swings the scale around 1 in a loop; factor is read at every step, so changes show immediately.
 */
#include "frontend/pulse.h"

#include "core/curves.h"
#include "platform/transform.h"

Pulse::Pulse() {
    animation.keyframe_times = {40};
    animation.looping = true;
}

void Pulse::awake() {
    animation.next_keyframe([this](float t) {
        transform().set_local_scale(glm::vec3(1.0f + Curves::sine_wave(t) * factor));
    });
}
