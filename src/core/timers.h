#pragma once

#include <cstdint>
#include <limits>

#include "platform/behaviour.h"

/// The game's frame clock: two tick counters (1 tick = 1/60 s) that advance once per drawn
/// frame by a whole number of ticks, so gameplay runs the same at 30 and 60 fps. The scaled
/// counter stands still while `frozen` is set; the unscaled one always moves.
/// Singleton: one per scene, reachable as `Timers::instance` while its object lives.
class Timers final : public platform::Behaviour {
public:
    /// Ticks per second.
    static constexpr int frames = 60;
    /// Authored frames per second; one authored frame is frames / author_frames ticks.
    static constexpr int author_frames = 30;
    /// Runs before every other behaviour, so "this frame" always means after the advance.
    static constexpr int clock_execution_order = std::numeric_limits<int>::min();

    /// The live clock, or nullptr when none exists.
    static Timers* instance;

    std::int32_t time_data = 0;
    std::int32_t unscaled_time_data = 0;
    std::int32_t last_time_data = 0;
    std::int32_t last_unscaled_time_data = 0;
    /// Ticks added by the most recent advance: 1, 2 or 3.
    std::int32_t delta = 1;
    /// While set, the scaled counter does not advance.
    bool frozen = false;

    Timers();

    /// Takes the singleton (a second instance destroys its own object), clears `frozen` on the
    /// singleton and sets the engine's time scale to 1.
    void awake() override;
    /// Advances the clock by the engine's unscaled frame time (singleton only).
    void update() override;
    void on_destroy() override;

    /// Moves both counters on by the ticks one frame of unscaled_seconds is worth.
    void advance(float unscaled_seconds);
    /// The ticks a frame of the given wall-clock length is worth: the length in 1/60 s,
    /// rounded with halves to even and clamped to 1..3. Any float is accepted (NaN gives 1).
    static std::int32_t ticks_for(float unscaled_seconds);
};
