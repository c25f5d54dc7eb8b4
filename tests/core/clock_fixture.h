#pragma once

#include <gtest/gtest.h>

#include "core/timers.h"
#include "support/harness.h"

namespace test {

/// A headless engine whose scene holds the frame clock.
class Clock_fixture : public ::testing::Test {
protected:
    Clock_fixture() : clock(h.scene->create("clock").add<Timers>()) {}

    /// Runs frames of the given length; the clock advances once in each.
    void frames(int count, double seconds = 1.0 / 60.0) { h.frames(count, seconds); }

    Harness h;
    Timers& clock;
};

}  // namespace test
