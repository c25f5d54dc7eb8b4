#pragma once

#include <cstdint>

/// A duration in authored frames (1/30 s) measured in ticks (1/60 s) on the frame clock
/// `Timers::instance`. Follows the scaled counter (stands still while frozen) or, when `unscaled`,
/// the unscaled one. A stopped timer (negative start time) counts as elapsed. Without a
/// clock every reading is taken at tick 0.
class Timer final {
public:
    /// Start time of a stopped timer; every negative start time reads as stopped.
    static constexpr std::int32_t stopped_time = -9000000;

    /// Set by the two-argument constructor, cleared by stop(); nothing here reads it.
    bool looping = false;
    /// Chooses the counter: false = scaled, true = unscaled.
    bool unscaled = false;
    /// The duration in ticks, always 2 × frames().
    std::int32_t duration = 0;
    /// The counter value at which the timer was started; stopped_time when stopped.
    std::int32_t start_time = stopped_time;

    /// Stopped, 0 frames, scaled, not looping.
    Timer() = default;
    /// Stopped, with the given duration in authored frames.
    explicit Timer(int frames, bool looping = false);

    /// The duration in authored frames.
    int frames() const { return frames_; }
    /// Sets the duration in authored frames; on a running timer this moves its end.
    void set_frames(int frames);

    /// Sets the duration in authored frames, then starts from the beginning.
    void start(int frames);
    /// Starts now with the fraction `process` of the duration already gone, in whole
    /// authored frames (rounded with halves to even). Restarts a running timer.
    void start(float process = 0.0f);
    /// Stops the timer (it then reads as elapsed) and clears `looping`.
    void stop();

    /// Stopped, or the duration has passed.
    bool elapsed() const;
    /// The clock crossed the end in its most recent advance.
    bool elapsed_this_frame() const;
    /// Started at the current tick, and the chosen counter moved in the last advance.
    bool started_this_frame() const;
    /// True for an unscaled timer; for a scaled one, whether the scaled counter moved in the
    /// last advance (false while frozen).
    bool check_frozen() const;
    /// Progress 0..1 (1 for a timer of no duration).
    float normalized_time() const;
    /// 1 − progress, 0..1 (0 for a timer of no duration).
    float normalized_time_left() const;
    /// Ticks since the start at the current tick.
    std::int32_t time() const;
    /// Ticks since the start before the most recent advance.
    std::int32_t last_time() const;
    /// Ticks from the start to the counter value t.
    std::int32_t calculate_time(std::int32_t t) const;
    /// Authored frames to ticks.
    static std::int32_t convert_frames(int frames) { return frames * 2; }
    /// The chosen counter now, and before its most recent advance.
    std::int32_t global_time_data() const;
    std::int32_t global_last_time_data() const;

private:
    int frames_ = 0;
};
