#include "frontend/pulse.h"

#include "core/helper.h"
#include "platform/transform.h"

Pulse::Pulse() {
    animation.keyframe_times = {40};
    animation.looping = true;
}

void Pulse::awake() {
    animation.next_keyframe([this](float t) {
        transform().set_local_scale(glm::vec3(1.0f + Helper::sinus_loop(t) * factor));
    });
}
