/*
 * Builds a looping hop from three segments that each set the scale, while the first two also set
 * the height. awake picks the UI or world path and records the rest height that set_hop adds to,
 * so the hand must be at rest by then.
 */
#include "frontend/pointing_hand.h"

#include <cmath>

#include "core/easing.h"
#include "core/curves.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/transform.h"

void Pointing_hand::awake() {
    rectt = game_object().get_in_parent<platform::Canvas>() ? &transform() : nullptr;
    start = rectt ? rectt->rect.anchored_position.y : transform().position().y;
    animation.looping = true;
    animation.next_keyframe([this](float t) {
        set_shape(Curves::remap_from_01(Easing::Quad::InOut(t), stretch, squash));
        set_hop(t);
    });
    animation.next_keyframe([this](float t) {
        set_shape(Curves::remap_from_01(Easing::Quad::In(t), squash, stretch));
        set_hop(1.0f - t);
    });
    animation.next_keyframe([this](float t) {
        // The argument runs 0, 1, 0 as t goes 0, 0.5, 1, so the squash peaks midway and the loop
        // restarts from the stretch without a jump.
        set_shape(Curves::remap_from_01(Easing::Quad::Out(1.0f - std::abs(t - 0.5f) * 2.0f),
                                        stretch, squash));
    });
}

void Pointing_hand::on_enable() {
    animation.start();
}

void Pointing_hand::update() {
    animation.update();
}

void Pointing_hand::set_shape(float s) {
    // The inverse keeps the area constant: 1.2 wide gives about 0.83 high, so s must not be 0.
    transform().set_local_scale({s, 1.0f / s, 1.0f});
}

void Pointing_hand::set_hop(float h) {
    const float rise = Easing::Quad::Out(h) * static_cast<float>(move);
    if (rectt)
        rectt->rect.anchored_position = {0.0f, start + rise};
    else
        transform().set_position({0.0f, start + rise / 520.0f, 0.0f});
}
