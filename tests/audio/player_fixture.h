#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/clock_fixture.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/engine.h"

namespace test {

/// A headless engine with the frame clock and a one-second silent clip to play.
class Player_fixture : public Clock_fixture {
protected:
    /// One authored frame (1/30 s): the clock moves two ticks per frame.
    static constexpr double frame = 1.0 / 30.0;

    Player_fixture()
        : clip(h.engine.audio().add_clip(platform::Audio_clip(
              "test_tone", std::vector<float>(platform::Audio_clip::frequency, 0.0f)))) {}

    /// A source on a new object, with the test clip.
    platform::Audio_source& source_on(platform::Game_object& object, float volume = 1.0f) {
        auto& source = object.add<platform::Audio_source>();
        source.clip = &clip;
        source.volume = volume;
        return source;
    }

    void authored_frames(int count) { frames(count, frame); }

    platform::Audio_clip& clip;
};

}  // namespace test
