/*
 * Sets up a looping animation of four segments whose callbacks write the alpha of blink; the
 * keyframes added without a callback are the holds.
 */
#include "frontend/child_image_blink.h"

#include "core/easing.h"
#include "core/tint.h"
#include "platform/game_object.h"
#include "platform/image.h"

Child_image_blink::Child_image_blink() {
    animation.looping = true;
}

void Child_image_blink::awake() {
    animation.start_callback = [this] {
        if (!blink) return;
        blink->game_object().set_active(true);
        Tint::set_image_alpha(*blink, 0.0f);
    };
    animation.next_keyframe();
    animation.next_keyframe([this](float t) {
        if (blink) Tint::set_image_alpha(*blink, t);
    });
    animation.next_keyframe();
    animation.next_keyframe([this](float t) {
        // The circular ease-out drops the alpha steeply at first and gently near zero.
        if (blink) Tint::set_image_alpha(*blink, 1.0f - Easing::Circular::Out(t));
    });
}
