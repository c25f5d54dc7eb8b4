/*
 * Keeps the global frame clock: advance sanitises the measured length, derives the scaled step
 * from it and adds both to the running totals, while reset restores the initial values.
 */
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Time::delta_time = 0.0f;
float Time::unscaled_delta_time = 0.0f;
float Time::time_scale = 1.0f;
double Time::time = 0.0;
double Time::unscaled_time = 0.0;
int Time::frame_count = 0;
int Time::target_frame_rate = -1;
int Time::vsync_count = 1;
int Time::refresh_rate = 0;

void Time::advance(double unscaled_seconds) {
    if (!std::isfinite(unscaled_seconds) || unscaled_seconds < 0.0) unscaled_seconds = 0.0;
    // Keep the value representable as a float; anything this long is a stall anyway.
    unscaled_seconds = std::min(unscaled_seconds, 3600.0);
    unscaled_delta_time = static_cast<float>(unscaled_seconds);
    // A negative or non-finite scale stops scaled time rather than reversing it.
    float scale = std::isfinite(time_scale) ? std::max(time_scale, 0.0f) : 0.0f;
    // The cap bounds scaled time alone: a 2-second stall at scale 1 gives 1/3 here, yet
    // unscaled_time gains the full 2.
    delta_time = std::min(unscaled_delta_time * scale, max_delta_time);
    time += delta_time;
    unscaled_time += unscaled_delta_time;
    ++frame_count;
}

void Time::reset() {
    delta_time = 0.0f;
    unscaled_delta_time = 0.0f;
    time_scale = 1.0f;
    time = 0.0;
    unscaled_time = 0.0;
    frame_count = 0;
    target_frame_rate = -1;
    vsync_count = 1;
    refresh_rate = 0;
}

}  // namespace platform
