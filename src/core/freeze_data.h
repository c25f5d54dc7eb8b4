#pragma once

#include <cstdint>

#include "core/timer.h"

/// A freeze-frame request and the timer that runs it; driven by Helper::start_freeze and
/// Helper::update_freeze. One per owner of freeze frames.
struct Freeze_data final {
    /// Measures the running freeze; stopped and scaled at first, unscaled from the first freeze.
    Timer timer;
    /// A pending request in authored frames, or -1 for none.
    std::int32_t start_frames = -1;
};
