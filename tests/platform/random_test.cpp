/*
 * Checks a random generator whose state is shared by static calls: saving and restoring it,
 * seeding it, and the ends of its ranges. Each test seeds first, so none depends on the draws of
 * another.
 */
#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>

#include "platform/random.h"

using platform::Random;

namespace {

TEST(Random, SavedStateReplaysTheSameDraws) {
    Random::init_state(99);
    Random::value();
    const Random::State saved = Random::state();
    const float a = Random::value();
    const int b = Random::range(0, 1000);
    const glm::vec2 c = Random::inside_unit_circle();
    Random::set_state(saved);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::range(0, 1000), b);
    EXPECT_EQ(Random::inside_unit_circle(), c);
}

TEST(Random, SeedsAreDistinctAndZeroWorks) {
    std::set<std::uint32_t> first_draws;
    for (std::uint32_t seed : {0u, 1u, 2u, 3u, 4294967295u}) {
        Random::init_state(seed);
        first_draws.insert(Random::next());
    }
    EXPECT_EQ(first_draws.size(), 5u);
}

TEST(Random, RangesKeepTheirEnds) {
    Random::init_state(5);
    bool saw_low = false;
    bool saw_high = false;
    // With 20000 draws over three values, missing 3 or 5 is practically impossible, and the fixed
    // seed repeats the same draws on each run.
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::range(3, 6);  // 6 excluded
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        saw_low |= v == 3;
        saw_high |= v == 5;
        const float f = Random::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(glm::length(Random::inside_unit_circle()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(saw_low && saw_high);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(4, 2), 4);
}

}  // namespace
