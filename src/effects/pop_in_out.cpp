/*
 * Drives a label's scale through two sequences built once in the constructor. Starting one through
 * do_pop_in or do_pop_out stops the other, so they do not both write the scale.
 */
#include "effects/pop_in_out.h"

#include "core/easing.h"
#include "core/curves.h"
#include "platform/game_object.h"
#include "platform/text.h"

Pop_in_out::Pop_in_out() {
    pop_in.keyframe_times = {3, 5};
    // The callbacks read the scale fields when they run, so values set after construction still
    // count.
    pop_in.start_callback = [this] { set_scale(max_scale); };
    // An empty segment: the scale set by the start callback simply holds.
    pop_in.next_keyframe();
    pop_in.next_keyframe([this](float t) {
        set_scale(Curves::remap_from_01(Easing::Quad::InOut(t), max_scale, 1.0f));
    });

    pop_out.keyframe_times = {3};
    pop_out.next_keyframe(
        [this](float t) {
            // Halfway, the quadratic ease gives 0.25, so the default scale is 1 − 0.25 × 0.7 =
            // 0.825.
            set_scale(Curves::remap_from_01(Easing::Quad::In(t), 1.0f, start_scale));
        },
        [this] { game_object().set_active(false); });
}

void Pop_in_out::awake() {
    if (!image) image = game_object().get<platform::Text>();
}

void Pop_in_out::late_update() {
    pop_in.update();
    pop_out.update();
}

void Pop_in_out::do_pop_in() {
    pop_out.stop();
    pop_in.start();
}

void Pop_in_out::do_pop_out() {
    if (!game_object().active_in_hierarchy()) return;
    pop_in.stop();
    pop_out.start();
}

void Pop_in_out::do_preview(glm::vec4 color) {
    game_object().set_active(true);
    pop_in.stop();
    set_color({color.x, color.y, color.z, 0.4f});
}

void Pop_in_out::set_color(glm::vec4 color) {
    if (image) image->color = color;
}

void Pop_in_out::set_scale(float scale) {
    transform().set_local_scale(glm::vec3(scale));
}
