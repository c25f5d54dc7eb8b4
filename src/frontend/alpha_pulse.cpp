/*
 * Builds a looping alpha animation on the inherited sequence. The constructor sets only the
 * looping; awake finds the target and adds the four segments.
 */
#include "frontend/alpha_pulse.h"

#include "core/easing.h"
#include "core/curves.h"
#include "core/tint.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/sprite_renderer.h"

Alpha_pulse::Alpha_pulse() {
    animation.looping = true;
}

void Alpha_pulse::awake() {
    // One target set by hand is enough to skip the lookup.
    if (!image && !sprite) {
        image = game_object().get<platform::Image>();
        sprite = game_object().get<platform::Sprite_renderer>();
    }
    animation.start_callback = [this] { set_alpha(base_alpha); };
    animation.next_keyframe();
    animation.next_keyframe([this](float t) {
        // Halfway up, the sine ease gives 0.5, so a base of 0.3 shows alpha 0.65.
        set_alpha(Curves::remap_from_01(Easing::Sin::InOut(t), base_alpha, 1.0f));
    });
    animation.next_keyframe();
    animation.next_keyframe(
        [this](float t) {
            set_alpha(Curves::remap_from_01(Easing::Sin::InOut(t), 1.0f, base_alpha));
        },
        [this] {
            if (!disable) return;
            // Cleared before hiding, so an object shown again does not hide after its first pulse.
            disable = false;
            game_object().set_active(false);
        });
}

void Alpha_pulse::set_alpha(float alpha) const {
    // The image wins when both targets are set.
    if (image)
        Tint::set_image_alpha(*image, alpha);
    else if (sprite)
        Tint::set_alpha(*sprite, alpha);
}
