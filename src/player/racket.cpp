/*
 * Poses a held racket sprite through two separate values: its z angle, which is racket_sign times
 * an angle, and its x scale, which the turn-over runs from s to −s. awake has to come first,
 * because it builds the turn-over and reads the scene angle that flip_racket and reset reuse.
 * flip_racket changes the side and the angle but does not start flip_animation; its owner does
 * that.
 */
#include "player/racket.h"

#include <cmath>

#include "audio/sound_player.h"
#include "core/curves.h"
#include "core/transforms.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

void Racket::awake() {
    if (!sound) sound = game_object().get<Sound_player>();
    flip_animation.keyframe_times = {3};
    flip_animation.start_callback = [this] {
        // Rounding gives a clean ±1 to run from: from 1 the scale passes 0 half-way and ends at
        // −1.
        start_animation_value =
            racket ? platform::math::round_to_int(racket->transform().local_scale().x) : 1;
        if (sound) sound->play();
    };
    flip_animation.next_keyframe([this](float t) {
        set_flip(Curves::remap_from_01(t, static_cast<float>(start_animation_value),
                                       static_cast<float>(-start_animation_value)));
    });
    if (!racket) return;
    // Euler angles read in 0..360, so the scene's angle is taken on its positive turn.
    hold_angle = std::abs(racket->transform().local_euler_angles().z);
    Transforms::set_z_angle(racket->transform(), hold_angle * static_cast<float>(racket_sign));
}

void Racket::update() {
    flip_animation.update();
}

void Racket::flip_racket() {
    if (!flip_animation.finished()) {
        // Stopping skips the remaining frames, so the end scale is set by hand; otherwise the
        // sprite would stay partly turned.
        flip_animation.stop();
        set_flip(static_cast<float>(-start_animation_value));
    }
    racket_sign = -racket_sign;
    if (racket)
        Transforms::set_z_angle(racket->transform(), hold_angle * static_cast<float>(racket_sign));
}

void Racket::set_flip(float sign) {
    if (racket) racket->transform().set_local_scale({sign, 1.0f, 1.0f});
}

void Racket::flip_x() {
    if (!racket) return;
    set_flip(
        static_cast<float>(-platform::math::round_to_int(racket->transform().local_scale().x)));
}

void Racket::reset() {
    if (racket)
        Transforms::set_z_angle(racket->transform(), hold_angle * static_cast<float>(racket_sign));
    set_flip(static_cast<float>(racket_sign));
}

void Racket::change_angle(float angle) {
    if (racket)
        Transforms::set_z_angle(racket->transform(), static_cast<float>(racket_sign) * angle);
}
