/*
 * Builds the game's sounds on a test engine and checks that the wall hit clips exist, are short
 * and audible, and rise in pitch in list order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds.h"
#include "platform/audio_clip.h"
#include "support/harness.h"

namespace {

/// Zero crossings per second over the first 40 ms: the pitch, well enough to compare.
double crossing_rate(const std::vector<float>& s) {
    const std::size_t end = std::min(s.size(), std::size_t{platform::Audio_clip::frequency / 25});
    int count = 0;
    for (std::size_t i = 1; i < end; ++i)
        count += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    // A tone crosses zero twice per cycle, so 440 Hz gives about 35 crossings in 40 ms, and 35 /
    // 0.04 = 875.
    return count / 0.04;
}

TEST(Wall_hit_sounds, FourShortClipsRisingWithTheStrikes) {
    test::Harness h;
    make_sounds(h.engine.audio());
    // Starting at zero, the first clip only has to cross zero at least once.
    double previous = 0.0;
    for (const char* name : wall_hit_names) {
        const platform::Audio_clip* clip = h.engine.audio().find_clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.05) << name;
        EXPECT_LT(clip->length(), 0.5) << name;
        float peak = 0.0f;
        for (float v : clip->samples())
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        const double rate = crossing_rate(clip->samples());
        EXPECT_GT(rate, previous) << name;
        previous = rate;
    }
}

}  // namespace
