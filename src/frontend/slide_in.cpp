/*
 * Scales a window in and out with two opposed sequences: the inherited one for appearing and
 * slide_out for leaving. Each start callback switches pointer blocking, and the end of the leave
 * deactivates the object, so the next enabling plays the appearance again.
 */
#include "frontend/slide_in.h"

#include "core/easing.h"
#include "core/curves.h"
#include "platform/audio_source.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/transform.h"

void Slide_in::awake() {
    animation.keyframe_times = {5, 11};
    slide_out.keyframe_times = {6};

    animation.start_callback = [this] {
        // A window shown again while it was leaving stays.
        slide_out.stop();
        if (group) group->blocks_raycasts = true;
    };
    animation.next_keyframe([this](float t) { set_scale(Curves::remap_from_01(t, 0.3f, 1.0f)); });
    // The low point of 0.9 is a bounce value of 0.25: 1 - 0.4 * 0.25.
    animation.next_keyframe([this](float t) { set_scale(1.0f - 0.4f * Curves::pure_bounce(t)); });

    slide_out.start_callback = [this] {
        if (group) group->blocks_raycasts = false;
    };
    slide_out.next_keyframe(
        [this](float t) { set_scale(Curves::remap_from_01(Easing::Quad::In(t), 1.0f, 0.3f)); },
        [this] { game_object().set_active(false); });
}

void Slide_in::on_enable() {
    Animation_sequence_component::on_enable();
    if (pop_sound) pop_sound->play_delayed(pop_sound_delay);
}

void Slide_in::update() {
    slide_out.update();
}

void Slide_in::do_slide_out() {
    // Deactivation comes later, from the segment's end callback.
    slide_out.start();
}

void Slide_in::set_scale(float scale) {
    transform().set_local_scale(glm::vec3(scale));
}
