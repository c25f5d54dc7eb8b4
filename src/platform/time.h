#pragma once

namespace platform {

/// The engine's frame timing. Written once per frame by the engine, read by everyone.
struct Time final {
    /// Scaled frame time in seconds: unscaled × time_scale, never above max_delta_time.
    static float delta_time;
    /// Wall-clock frame time in seconds; never negative or non-finite.
    static float unscaled_delta_time;
    /// Multiplies delta_time; 0 freezes scaled time.
    static float time_scale;
    /// Sum of scaled and of unscaled frame times since start-up, in seconds.
    static double time;
    static double unscaled_time;
    /// Frames begun since start-up; the first frame is 1.
    static int frame_count;
    /// Desired frames per second for the windowed loop; -1 leaves it to vsync.
    static int target_frame_rate;
    /// 0 = no vsync, n = every n-th refresh (a window syncs to each refresh and paces the
    /// rest to target_frame_rate).
    static int vsync_count;
    /// Refresh rate of the display in Hz, 0 when unknown.
    static int refresh_rate;

    static constexpr float max_delta_time = 1.0f / 3.0f;

    /// Starts a frame of the given wall-clock length. Non-finite or negative lengths count as 0.
    static void advance(double unscaled_seconds);
    /// Back to the start-up values (tests and a fresh engine).
    static void reset();
};

}  // namespace platform
