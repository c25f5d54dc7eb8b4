/*
 * Drives a sprite's alpha through alternating eased fades.
 */
#include "frontend/vanish.h"

#include "core/easing.h"
#include "core/tint.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

Vanish::Vanish() {
    animation.keyframe_times = {7, 7, 7, 7, 7, 7, 7};
}

void Vanish::awake() {
    if (!sprite) sprite = game_object().get<platform::Sprite_renderer>();
    for (int segment = 0; segment < 7; ++segment) {
        // Even segments fade out. The last index, 6, is even, so the sequence ends at alpha 0.
        const bool fading_out = segment % 2 == 0;
        animation.next_keyframe([this, fading_out](float t) {
            if (sprite) Tint::set_alpha(*sprite, Easing::Cubic::InOut(fading_out ? 1.0f - t : t));
        });
    }
}
