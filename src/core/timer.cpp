/*
 * Answers timing questions by subtracting start_time from the clock's current or previous counter.
 * Nothing is counted down, so a running timer needs no update call, and the sign of start_time
 * alone tells stopped from started. The once-per-event tests compare two neighbouring readings, so
 * they hold only if asked between that advance and the next.
 */
#include "core/timer.h"

#include "core/timers.h"
#include "platform/math.h"

// Differences are taken in 64 bits: a stopped timer's start time is far below zero.

Timer::Timer(int frames, bool is_looping) : looping(is_looping) {
    set_frames(frames);
}

void Timer::set_frames(int frames) {
    frames_ = frames;
    duration = convert_frames(frames);
}

void Timer::start(int frames) {
    set_frames(frames);
    start(0.0f);
}

void Timer::start(float process) {
    // Backdates the start. With 10 authored frames and process 0.25, 2.5 rounds to 2, so the start
    // lies 4 ticks back: at tick 100 start_time becomes 96.
    start_time = global_time_data() -
                 platform::math::round_to_int(static_cast<float>(frames_) * process) * 2;
}

void Timer::stop() {
    start_time = stopped_time;
    looping = false;
}

bool Timer::elapsed() const {
    return start_time < 0 ||
           std::int64_t{global_time_data()} - start_time >= std::int64_t{duration};
}

bool Timer::elapsed_this_frame() const {
    if (start_time < 0) return false;
    if (std::int64_t{global_time_data()} - start_time < duration) return false;
    // True for one advance only: with start 100 and duration 20, a step from tick 119 to 121 gives
    // 19 before and 21 now. After the next advance the earlier reading is already 21.
    return std::int64_t{global_last_time_data()} - start_time < duration;
}

bool Timer::started_this_frame() const {
    // While frozen the scaled counter rests on start_time, so without check_frozen the start would
    // be reported again every frame.
    return global_time_data() == start_time && check_frozen();
}

bool Timer::check_frozen() const {
    if (unscaled) return true;
    const Timers* clock = Timers::instance;
    return clock && clock->time_data != clock->last_time_data;
}

float Timer::normalized_time() const {
    if (duration <= 0) return 1.0f;
    const double t = static_cast<double>(std::int64_t{global_time_data()} - start_time) / duration;
    return platform::math::clamp01(static_cast<float>(t));
}

float Timer::normalized_time_left() const {
    if (duration <= 0) return 0.0f;
    const double t = static_cast<double>(std::int64_t{global_time_data()} - start_time) / duration;
    return platform::math::clamp01(static_cast<float>(1.0 - t));
}

std::int32_t Timer::time() const {
    return global_time_data() - start_time;
}

std::int32_t Timer::last_time() const {
    return global_last_time_data() - start_time;
}

std::int32_t Timer::calculate_time(std::int32_t t) const {
    return t - start_time;
}

std::int32_t Timer::global_time_data() const {
    const Timers* clock = Timers::instance;
    if (!clock) return 0;
    return unscaled ? clock->unscaled_time_data : clock->time_data;
}

std::int32_t Timer::global_last_time_data() const {
    const Timers* clock = Timers::instance;
    if (!clock) return 0;
    return unscaled ? clock->last_unscaled_time_data : clock->last_time_data;
}
