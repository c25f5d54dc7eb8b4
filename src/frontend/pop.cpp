/*
 * Scales the object past its resting size and back, then waits; if limited_time is set, a second
 * sequence, vanish, shrinks and deactivates it.
 */
#include "frontend/pop.h"

#include "core/easing.h"
#include "core/curves.h"
#include "platform/game_object.h"
#include "platform/transform.h"

void Pop::awake() {
    // short_start and leave_time are read only here, so they must be set before awake.
    animation.keyframe_times = {short_start ? 2 : 5, 5, leave_time};
    animation.unscaled = true;
    vanish.keyframe_times = {4};
    vanish.unscaled = true;

    // A fresh appearance cancels a vanish still under way, which would hide the object
    // again moments after it showed.
    animation.start_callback = [this] { vanish.stop(); };
    animation.next_keyframe([this](float t) {
        set_scale(Curves::remap_from_01(Easing::Quad::Out(t), start_scale, max_scale));
    });
    animation.next_keyframe([this](float t) {
        set_scale(Curves::remap_from_01(Easing::Quad::InOut(t), max_scale, one_scale));
    });
    // This segment has no step callback: it just holds the size for leave_time frames.
    // limited_time is tested at its end, so it can still be changed while the object is showing.
    animation.next_keyframe({}, [this] {
        if (limited_time) vanish.start();
    });

    vanish.next_keyframe(
        [this](float t) {
            set_scale(Curves::remap_from_01(Easing::Quad::In(t), one_scale, start_scale));
        },
        [this] { game_object().set_active(false); });
}

void Pop::update() {
    vanish.update();
}

void Pop::set_scale(float scale) {
    transform().set_local_scale(glm::vec3(scale));
}
