/*
 * Fills the audio library through make_sounds() and checks three of its clips by name for length,
 * loudness and quiet ends, reading the samples directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds.h"
#include "support/harness.h"

namespace {

TEST(Sounds, EveryExampleIsAShortCleanSoundInTheLibrary) {
    test::Harness h;
    make_sounds(h.engine.audio());
    for (const char* name : {"ball_thump", "racket_twang", "reward_arpeggio"}) {
        SCOPED_TRACE(name);
        const platform::Audio_clip* clip = h.engine.audio().find_clip(name);
        // Fatal checks, since the lines below use the clip and its samples.
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->loaded());
        EXPECT_GT(clip->length(), 0.05);
        EXPECT_LT(clip->length(), 2.0);
        const std::vector<float>& s = clip->samples();
        float peak = 0.0f;
        // Absolute values, so a negative swing counts towards the peak as well.
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f);  // clearly audible
        EXPECT_LE(peak, 1.0f);
        // Starts and ends without a click.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
}

}  // namespace
