#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/timer.h"

/// Keyframed animation on the frame clock: a list of segment durations in authored frames,
/// each segment with an optional update callback (given the segment's progress 0..1, which
/// starts at exactly 0 and ends at exactly 1) and an optional end callback. The owner builds
/// the callbacks once with next_keyframe, then calls start() and, once per frame, update().
class Animation_sequence final {
public:
    using Update_callback = std::function<void(float)>;
    using End_callback = std::function<void()>;

    /// Segment durations in authored frames. Read once, at the first start(); a time below
    /// 1 runs as 1 frame (a segment must last at least one frame to report its end).
    std::vector<int> keyframe_times;
    /// Restart from segment 0 after the last segment.
    bool looping = false;
    /// Copied into the timer at every start(): true runs through freezes and pause.
    bool unscaled = false;
    /// Update callbacks by segment; entries may be empty.
    std::vector<Update_callback> update_callbacks;
    /// End callbacks by segment; entries may be empty.
    std::vector<End_callback> end_callbacks;
    /// Called at every start() (so at every loop too), when set.
    std::function<void()> start_callback;
    /// Measures the current segment.
    Timer timer;
    /// The running segment.
    int current_segment = 0;

    /// Segments a sequence holds without allocating: room for them is reserved here, at
    /// set-up, so the callbacks an owner builds on its object's first activation (often in
    /// play: a power-up, a window shown at the end of a match) allocate nothing.
    static constexpr std::size_t reserved_segments = 8;

    Animation_sequence();

    /// Appends the callbacks of the next segment (the k-th call defines segment k).
    void next_keyframe(Update_callback update_between = {}, End_callback end = {});
    /// (Re)starts at segment 0: start callback, then update callback 0 with 0.
    void start();
    /// Stops at once; no end callback runs and the sequence reads as finished.
    void stop();
    /// Advances the sequence; call once per frame.
    void update();
    /// The last segment ended in this frame.
    bool just_finished() const;
    /// Idle: never started, stopped, or past the last segment.
    bool finished() const;
    /// The segment durations in use (copied from keyframe_times at the first start).
    const std::vector<int>& internal_times() const { return internal_times_; }

private:
    void call_update(int segment, float t) const;
    void call_end(int segment) const;
    int keyframe_count() const { return static_cast<int>(internal_times_.size()); }

    std::vector<int> internal_times_;
    bool internal_times_set_ = false;
};
