/*
 * Runs one keyframe segment whose elastic curve shrinks offset to zero, overshooting before it
 * rests at start_y.
 */
#include "frontend/score_drop_animation.h"

#include "core/easing.h"
#include "platform/transform.h"

void Score_drop_animation::awake() {
    if (!rect) rect = &transform();
    start_y = rect->rect.anchored_position.y;
    animation.next_keyframe([this](float t) {
        rect->rect.anchored_position.y = start_y + (1.0f - Easing::Elastic::Out(t)) * offset;
    });
}
