/*
 * Draws the ball reserve as a row of icons and blinks them when halves are lost or a round starts.
 * The constructor builds both blinks out of down_method and up_method, which ease a level and pass
 * it to set_ball_display; that spreads the counts over the icons, and set_one_ball sets each
 * icon's images.
 */
#include "match/ball_reserve_display.h"

#include "core/easing.h"
#include "core/require.h"
#include "core/tint.h"
#include "match/match.h"
#include "match/ball_reserve_icon.h"
#include "platform/game_object.h"
#include "platform/image.h"

Ball_reserve_display::Ball_reserve_display() {
    animation.unscaled = true;
    animation.keyframe_times.assign(7, frames);
    for (int i = 0; i < 7; ++i) {
        const bool down = i % 2 == 0;
        Animation_sequence::End_callback end;
        // The last segment fades down to level 0, so the halves dropped by this reset are already
        // invisible.
        if (i == 6) end = [this] { match->fading_balls = 0; };
        animation.next_keyframe(
            [this, down](float t) {
                if (down)
                    down_method(t, match->half_balls, match->fading_balls);
                else
                    up_method(t, match->half_balls, match->fading_balls);
            },
            std::move(end));
    }

    start_animation.unscaled = true;
    start_animation.keyframe_times.assign(6, frames);
    start_animation.next_keyframe([this](float t) { down_method(t, 0, old_balls_number); });
    // An up segment comes last, so the new reserve ends fully shown; min stays 0 so that all of it
    // blinks.
    for (int i = 1; i < 6; ++i) {
        const bool down = i % 2 == 0;
        start_animation.next_keyframe([this, down](float t) {
            if (down)
                down_method(t, 0, match->half_balls);
            else
                up_method(t, 0, match->half_balls);
        });
    }
}

void Ball_reserve_display::do_update() {
    animation.update();
    start_animation.update();
}

void Ball_reserve_display::set_ball_display(int current_half, int fading_half, float value) {
    // Icon i stands for halves 2i + 1 and 2i + 2. With 3 held and 2 fading, icon 0 is whole, icon
    // 1 keeps its half while its full image follows value, and icon 2 shows only its half image,
    // at value.
    const int total = current_half + fading_half;
    for (std::size_t i = 0; i < ball_display.size(); ++i) {
        Ball_reserve_icon* icon = ball_display[i];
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

void Ball_reserve_display::set_one_ball(Ball_reserve_icon& image, float half_value, float alpha) {
    if (image.full) {
        image.full->game_object().set_active(half_value > 0.0f);
        // At 1 the full image takes alpha, so a whole fading ball fades as one.
        Tint::set_image_alpha(*image.full, half_value >= 1.0f ? alpha : half_value);
    }
    if (image.half) Tint::set_image_alpha(*image.half, alpha);
}

void Ball_reserve_display::down_method(float t, int min, int fading) {
    set_ball_display(min, fading, Easing::Cubic::InOut(1.0f - t));
}

void Ball_reserve_display::up_method(float t, int min, int fading) {
    set_ball_display(min, fading, Easing::Cubic::InOut(t));
}

void Ball_reserve_display::start() {
    require(match, "Ball_reserve_display::match");
}
