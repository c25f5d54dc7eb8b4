/*
 * Writes t, or 1 - t when fade_in is false, straight into the group's alpha; the flag is set
 * before each start because the callback reads it while running.
 */
#include "frontend/fade_in_button.h"

#include "platform/canvas_group.h"

void Fade_in_button::awake() {
    start_on_enable = true;
    animation.keyframe_times = {frames};
    animation.next_keyframe([this](float t) {
        if (group) group->alpha = fade_in ? t : 1.0f - t;
    });
}

void Fade_in_button::on_enable() {
    fade_in = true;
    Animation_sequence_component::on_enable();
}

void Fade_in_button::start_fade_in() {
    fade_in = true;
    animation.start();
}

void Fade_in_button::start_fade_out() {
    fade_in = false;
    animation.start();
}
