/*
 * Remembers the object's alpha at awake and builds one animation that scales it by t or by 1 - t.
 * The start methods set fade_in before starting, because the running callback reads that flag at
 * each step.
 */
#include "frontend/fade_in.h"

#include "core/tint.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/sprite_renderer.h"

void Fade_in::awake() {
    sprite = game_object().get<platform::Sprite_renderer>();
    image = game_object().get<platform::Image>();
    if (sprite)
        start_alpha = sprite->color.w;
    else if (image)
        start_alpha = image->color.w;

    if (delay)
        animation.keyframe_times = {2, frames};
    else
        animation.keyframe_times = {frames};
    start_on_enable = start_on_enable_override;
    animation.start_callback = [this] { set_alpha(0.0f); };
    // This empty step pairs with the 2-frame entry, so the fade below lands on the frames entry.
    if (delay) animation.next_keyframe();
    // With start_alpha 0.8, t = 0.25 gives 0.2 going in and 0.6 going out.
    animation.next_keyframe([this](float t) { set_alpha(start_alpha * (fade_in ? t : 1.0f - t)); });
}

void Fade_in::on_enable() {
    fade_in = true;
    Animation_sequence_component::on_enable();
}

void Fade_in::start_fade_in() {
    fade_in = true;
    animation.start();
}

void Fade_in::start_fade_out() {
    fade_in = false;
    animation.start();
}

void Fade_in::set_alpha(float alpha) const {
    if (sprite)
        Tint::set_alpha(*sprite, alpha);
    else if (image)
        Tint::set_image_alpha(*image, alpha);
}
