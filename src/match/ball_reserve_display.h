#pragma once

#include <vector>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class Ball_reserve_icon;
class Match;

/// The ball-reserve display: one icon per whole ball. Lost halves blink out (animation), and at
/// each round start the whole new reserve blinks in (start_animation). Both blinks run unscaled,
/// so they show through freezes and the pause. Driven by Match::instance (do_update each frame).
class Ball_reserve_display final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    /// Checks that the builder gave match.
    void start() override;

    /// Segment length of both blinks, in frames.
    static constexpr int frames = 7;

    /// The icons, one per whole ball, in order.
    std::vector<Ball_reserve_icon*> ball_display;
    /// The loss blink: seven segments, down and up in turn, ending down.
    Animation_sequence animation;
    /// The round-start blink: old_balls_number fading, then the new reserve blinking in.
    Animation_sequence start_animation;
    /// Half balls shown fading in the first segment of the round-start blink.
    int old_balls_number = 0;

    /// Builds both blinks.
    Ball_reserve_display();

    /// Advances both blinks; called by Match each frame.
    void do_update();
    /// Draws current_half held half balls and fading_half fading ones at level value (0..1).
    void set_ball_display(int current_half, int fading_half, float value);
    /// The full image shows when half_value > 0 (alpha: alpha at 1, else half_value); the
    /// half image gets alpha.
    static void set_one_ball(Ball_reserve_icon& image, float half_value, float alpha);
    /// set_ball_display at the eased level 1 − t (fading out) and t (fading in).
    void down_method(float t, int min, int fading);
    void up_method(float t, int min, int fading);
};
