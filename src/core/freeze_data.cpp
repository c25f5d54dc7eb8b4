#include "core/freeze_data.h"

#include "core/timers.h"
#include "platform/time.h"

void Freeze_data::request(int frames) {
    start_frames = frames;
}

void Freeze_data::update(bool paused) {
    if (paused) {
        // The pause keeps time frozen by itself; a request or a running freeze is dropped.
        start_frames = -1;
        timer.stop();
        return;
    }
    Timers* clock = Timers::instance;
    if (!clock) return;
    if (timer.elapsed_this_frame()) {
        clock->frozen = false;
        platform::Time::time_scale = 1.0f;
    }
    if (start_frames <= 0) return;
    // A new freeze replaces a running one only when it is longer than what is left of it.
    if (!timer.elapsed() && !(timer.normalized_time_left() * static_cast<float>(timer.frames()) <
                              static_cast<float>(start_frames)))
        return;
    timer.unscaled = true;
    timer.looping = false;
    timer.start(static_cast<int>(start_frames));
    clock->frozen = true;
    platform::Time::time_scale = 0.0f;
    start_frames = -1;
}
