#pragma once

#include <cstdint>

#include "core/timer.h"

/// A freeze-frame request and the timer that runs it. One per owner of freeze frames.
struct Freeze_data final {
    /// Measures the running freeze; stopped and scaled at first, unscaled from the first freeze.
    Timer timer;
    /// A pending request in authored frames, or -1 for none.
    std::int32_t start_frames = -1;

    /// Requests a freeze of frames authored frames; it begins at the owner's next update.
    void request(int frames);
    /// Once per frame: ends a finished freeze, applies a pending request when it is longer
    /// than what remains of the running freeze, and cancels everything while paused.
    void update(bool paused);
};
