#pragma once

#include <vector>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class One_ball_display;

/// The ball-reserve display: one icon per whole ball. Lost halves blink out (anim), and at
/// each round start the whole new reserve blinks in (start_anim). Both blinks run unscaled,
/// so they show through freezes and the pause. Driven by Glo::ins (do_update each frame).
class Balls_ui_anim final : public platform::Behaviour {
public:
    /// Segment length of both blinks, in frames.
    static constexpr int frames = 7;

    /// The icons, one per whole ball, in order.
    std::vector<One_ball_display*> ball_display;
    /// The loss blink: seven segments, down and up in turn, ending down.
    Animation_sequence anim;
    /// The round-start blink: old_balls_number fading, then the new reserve blinking in.
    Animation_sequence start_anim;
    /// Half balls shown fading in the first segment of the round-start blink.
    int old_balls_number = 0;

    /// Builds both blinks.
    Balls_ui_anim();

    /// Advances both blinks; called by Glo each frame.
    void do_update();
    /// Draws current_half held half balls and fading_half fading ones at level value (0..1).
    void set_ball_display(int current_half, int fading_half, float value);
    /// The full image shows when half_value > 0 (alpha: alpha at 1, else half_value); the
    /// half image gets alpha.
    static void set_one_ball(One_ball_display& image, float half_value, float alpha);
    /// set_ball_display at the eased level 1 − t (fading out) and t (fading in).
    void down_method(float t, int min, int fading);
    void up_method(float t, int min, int fading);
};
