#include "core/animation_sequence.h"

#include <algorithm>

Animation_sequence::Animation_sequence() {
    keyframe_times.reserve(reserved_segments);
    update_callbacks.reserve(reserved_segments);
    end_callbacks.reserve(reserved_segments);
    internal_times_.reserve(reserved_segments);
}

void Animation_sequence::next_keyframe(Update_callback update_between, End_callback end) {
    update_callbacks.push_back(std::move(update_between));
    end_callbacks.push_back(std::move(end));
    // Room for the segment times taken at the first start, so that start (often in play)
    // allocates nothing; the callbacks are attached at set-up.
    internal_times_.reserve(update_callbacks.size());
}

void Animation_sequence::start() {
    if (!internal_times_set_) {
        internal_times_.assign(keyframe_times.begin(), keyframe_times.end());
        // A 0-frame segment would elapse in the tick it starts, before update() can see it
        // cross its end: the sequence would stall there with its end callback never run.
        for (int& frames : internal_times_)
            frames = std::max(frames, 1);
        internal_times_set_ = true;
    }
    timer.unscaled = unscaled;
    if (!internal_times_.empty()) timer.start(internal_times_[0]);
    if (start_callback) start_callback();
    current_segment = 0;
    call_update(0, 0.0f);
}

void Animation_sequence::stop() {
    timer.stop();
}

void Animation_sequence::update() {
    const bool elapsed = timer.elapsed();
    const bool elapsed_now = timer.elapsed_this_frame();
    // Idle or finished, or started in this frame (which shows only start's value 0).
    if ((elapsed && !elapsed_now) || timer.started_this_frame()) return;
    if (!elapsed) call_update(current_segment, timer.normalized_time());
    if (!elapsed_now) return;

    call_update(current_segment, 1.0f);
    call_end(current_segment);
    ++current_segment;
    if (current_segment < keyframe_count()) {
        timer.start(internal_times_[static_cast<std::size_t>(current_segment)]);
        call_update(current_segment, 0.0f);
    } else if (looping) {
        start();
    }
}

bool Animation_sequence::just_finished() const {
    return timer.elapsed_this_frame() && current_segment + 1 >= keyframe_count();
}

bool Animation_sequence::finished() const {
    return timer.elapsed() &&
           (!timer.elapsed_this_frame() || current_segment + 1 >= keyframe_count());
}

void Animation_sequence::call_update(int segment, float t) const {
    if (segment < 0 || segment >= static_cast<int>(update_callbacks.size())) return;
    const Update_callback& callback = update_callbacks[static_cast<std::size_t>(segment)];
    if (callback) callback(t);
}

void Animation_sequence::call_end(int segment) const {
    if (segment < 0 || segment >= static_cast<int>(end_callbacks.size())) return;
    const End_callback& callback = end_callbacks[static_cast<std::size_t>(segment)];
    if (callback) callback();
}
