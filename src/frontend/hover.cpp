/*
 * Sets the rect's y on each animation step to its starting y plus cosinus_loop(t) times value,
 * with x held at 0.
 */
#include "frontend/hover.h"

#include "core/helper.h"
#include "platform/transform.h"

Hover::Hover() {
    animation.looping = true;
}

void Hover::awake() {
    if (!rect) rect = &transform();
    start_y = rect->rect.anchored_position.y;
    animation.next_keyframe([this](float t) {
        rect->rect.anchored_position = {0.0f, start_y + Helper::cosinus_loop(t) * value};
    });
}
