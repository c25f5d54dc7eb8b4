/*
 * Writes the element's anchored position from a looping cosine wave, holding x at 0 whatever it
 * was before.
 */
#include "frontend/ui_hover.h"

#include "core/curves.h"
#include "platform/transform.h"

Ui_hover::Ui_hover() {
    animation.looping = true;
}

void Ui_hover::awake() {
    if (!rect) rect = &transform();
    start_y = rect->rect.anchored_position.y;
    animation.next_keyframe([this](float t) {
        rect->rect.anchored_position = {0.0f, start_y + Curves::cosine_wave(t) * value};
    });
}
