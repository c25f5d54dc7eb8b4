#pragma once

#include "core/animation_sequence_component.h"

/// Makes its object appear with an overshoot: 5 frames growing from start_scale to
/// max_scale, 5 settling to one_scale; with limited_time it stays leave_time frames and then
/// vanishes in 4 frames (shrinking to start_scale) and deactivates. Runs on the unscaled
/// clock, so it shows through freezes and pause.
class Pop final : public Animation_sequence_component {
public:
    float one_scale = 1.0f;
    float start_scale = 0.3f;
    float max_scale = 1.13f;
    /// Vanish after leave_time frames.
    bool limited_time = true;
    int leave_time = 300;
    /// The growth takes 2 frames instead of 5.
    bool short_start = false;
    /// The shrinking at the end; updated in this component's update.
    Animation_sequence vanish;

    void awake() override;
    void update() override;

private:
    void set_scale(float scale);
};
