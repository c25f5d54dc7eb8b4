#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds.h"
#include "support/harness.h"

namespace {

struct Sound_case {
    const char* name;
    double min_seconds;
    double max_seconds;
    bool loops;
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Sound_case& c, std::ostream* out) {
    *out << c.name;
}

// Rendering is the slow part: every case shares one library.
class Sounds : public ::testing::TestWithParam<Sound_case> {
protected:
    static void SetUpTestSuite() {
        harness = new test::Harness();
        make_sounds(harness->engine.audio());
    }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
    }
    static test::Harness* harness;
};

test::Harness* Sounds::harness = nullptr;

float peak_of(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

TEST_P(Sounds, IsInTheLibraryAudibleAndClean) {
    const Sound_case& c = GetParam();
    const platform::Audio_clip* clip = harness->engine.audio().find_clip(c.name);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->loaded());
    EXPECT_GE(clip->length(), c.min_seconds);
    EXPECT_LE(clip->length(), c.max_seconds);
    const std::vector<float>& s = clip->samples();
    ASSERT_FALSE(s.empty());
    EXPECT_GT(peak_of(s), 0.2f);

    // Hardly any samples pinned at full scale: the mix does not clip.
    const auto pinned =
        std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) >= 0.999f; });
    EXPECT_LE(pinned, static_cast<long>(s.size() / 1000));

    if (!c.loops) {
        // Starts and ends without a click.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        return;
    }
    // A loop's seam is no harsher than the steps inside it.
    float largest_step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
    // And the loop's start already carries the tail of its end: no silent gap.
    EXPECT_GT(peak_of(std::vector<float>(s.begin(), s.begin() + 441)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Library, Sounds,
    ::testing::Values(
        Sound_case{"ball_thump", 0.05, 0.5, false}, Sound_case{"racket_twang", 0.05, 0.5, false},
        Sound_case{"reward_arpeggio", 0.3, 2.0, false},
        Sound_case{"button_press", 0.02, 0.2, false},
        Sound_case{"button_release", 0.02, 0.2, false}, Sound_case{"pling1", 0.1, 1.0, false},
        Sound_case{"pling2", 0.1, 1.0, false}, Sound_case{"clock_tick", 0.005, 0.1, false},
        Sound_case{"bar_fill_loop", 0.3, 2.0, true}, Sound_case{"chest_open", 0.4, 2.0, false},
        Sound_case{"good", 0.2, 1.5, false}, Sound_case{"gold_bling", 0.2, 1.5, false},
        Sound_case{"appear", 0.1, 0.6, false}, Sound_case{"disappear", 0.1, 0.6, false},
        Sound_case{"game_over", 1.5, 4.0, false}, Sound_case{"music", 30.0, 60.0, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Sound_pitch, PlingTwoSitsAboveAndSweepsRunTheirWay) {
    // Zero crossings per second give the pitch well enough to tell the pairs apart.
    test::Harness h;
    make_sounds(h.engine.audio());
    const auto crossings = [&](const char* name, double from, double to) {
        const auto& s = h.engine.audio().find_clip(name)->samples();
        const auto a = static_cast<std::size_t>(from * platform::Audio_clip::frequency);
        const auto b =
            std::min(s.size(), static_cast<std::size_t>(to * platform::Audio_clip::frequency));
        int count = 0;
        for (std::size_t i = a + 1; i < b; ++i)
            count += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
        return count / (to - from);
    };
    EXPECT_GT(crossings("pling2", 0.02, 0.1), crossings("pling1", 0.02, 0.1));
    EXPECT_LT(crossings("appear", 0.0, 0.06), crossings("appear", 0.15, 0.21));
    EXPECT_GT(crossings("disappear", 0.0, 0.06), crossings("disappear", 0.15, 0.21));
}

}  // namespace
