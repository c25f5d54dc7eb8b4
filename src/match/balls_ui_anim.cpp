/*
 * Blinks the ball-reserve icons for lost halves and for a new round. The keyframe callbacks built
 * in the constructor read the counts from Glo::ins each time they run, turn time into an eased
 * level, and let set_ball_display share it out among the icons. do_update has to run each frame
 * for either blink to move.
 */
#include "match/balls_ui_anim.h"

#include "core/easing.h"
#include "core/helper.h"
#include "match/glo.h"
#include "match/one_ball_display.h"
#include "platform/game_object.h"
#include "platform/image.h"

namespace {
// Without a Glo both counts read as 0, which draws an empty reserve.
int held_half_balls() {
    return Glo::ins ? Glo::ins->half_balls : 0;
}
int fading_half_balls() {
    return Glo::ins ? Glo::ins->fading_balls : 0;
}
}  // namespace

Balls_ui_anim::Balls_ui_anim() {
    anim.unscaled = true;
    anim.keyframe_times.assign(7, frames);
    for (int i = 0; i < 7; ++i) {
        const bool down = i % 2 == 0;
        Animation_sequence::End_callback end;
        if (i == 6)
            end = [] {
                // The level has reached 0 by now, so forgetting the fading halves changes nothing
                // on screen.
                if (Glo::ins) Glo::ins->fading_balls = 0;
            };
        anim.next_keyframe(
            [this, down](float t) {
                if (down)
                    down_method(t, held_half_balls(), fading_half_balls());
                else
                    up_method(t, held_half_balls(), fading_half_balls());
            },
            std::move(end));
    }

    start_anim.unscaled = true;
    start_anim.keyframe_times.assign(6, frames);
    // The old halves fade out once before the five segments below, which start and end with an up.
    start_anim.next_keyframe([this](float t) { down_method(t, 0, old_balls_number); });
    for (int i = 1; i < 6; ++i) {
        const bool down = i % 2 == 0;
        start_anim.next_keyframe([this, down](float t) {
            if (down)
                down_method(t, 0, held_half_balls());
            else
                up_method(t, 0, held_half_balls());
        });
    }
}

void Balls_ui_anim::do_update() {
    anim.update();
    start_anim.update();
}

void Balls_ui_anim::set_ball_display(int current_half, int fading_half, float value) {
    // With 1 held and 3 fading, total is 4: icon 0 keeps its half and blinks the full image, icon
    // 1 blinks both images together, and icon 2 (j = 4) is hidden.
    const int total = current_half + fading_half;
    for (std::size_t i = 0; i < ball_display.size(); ++i) {
        One_ball_display* icon = ball_display[i];
        if (!icon) continue;
        const int j = static_cast<int>(i) * 2;
        if (current_half >= j + 2)
            set_one_ball(*icon, 1.0f, 1.0f);
        else if (current_half == j + 1)
            set_one_ball(*icon, total < j + 2 ? 0.0f : value, 1.0f);
        else if (total <= j)
            set_one_ball(*icon, 0.0f, 0.0f);
        else
            set_one_ball(*icon, total == j + 1 ? 0.0f : 1.0f, value);
    }
}

void Balls_ui_anim::set_one_ball(One_ball_display& image, float half_value, float alpha) {
    if (image.full) {
        // At half_value 0 the full image is switched off as well as transparent.
        image.full->game_object().set_active(half_value > 0.0f);
        Helper::set_alpha_image(*image.full, half_value >= 1.0f ? alpha : half_value);
    }
    if (image.half) Helper::set_alpha_image(*image.half, alpha);
}

void Balls_ui_anim::down_method(float t, int min, int fading) {
    set_ball_display(min, fading, Easing::Cubic::InOut(1.0f - t));
}

void Balls_ui_anim::up_method(float t, int min, int fading) {
    set_ball_display(min, fading, Easing::Cubic::InOut(t));
}
