#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "content/effects_scene.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "platform/scene_manager.h"
#include "support/harness.h"

namespace {

/// The demo fires bursts and puffs for as long as it runs; since each one goes back to its
/// pool when done, the pools stay as small as the overlap of the effects.
TEST(Effects_scene, EffectsKeepComingBackToTheirPools) {
    Hit_effect::pool = Pool<Hit_effect>();
    Floor_trail::pool = Pool<Floor_trail>();
    test::Harness h;
    register_effects_scene(h.engine.scenes());
    ASSERT_NE(h.engine.scenes().load_scene_now(effects_scene_name), nullptr);

    std::size_t most_bursts_out = 0, most_puffs_out = 0;
    for (int frame = 0; frame < 600; ++frame) {
        h.frames(1);
        most_bursts_out = std::max(most_bursts_out, Hit_effect::pool.active.size());
        most_puffs_out = std::max(most_puffs_out, Floor_trail::pool.active.size());
    }
    EXPECT_EQ(most_bursts_out, 1u) << "one burst a second, each gone well within the second";
    EXPECT_GE(most_puffs_out, 2u) << "puffs overlap while Bob runs";
    EXPECT_EQ(Hit_effect::pool.active.size() + Hit_effect::pool.inactive.size(), 2u)
        << "the two copies made at the start are enough";
    EXPECT_LE(Floor_trail::pool.active.size() + Floor_trail::pool.inactive.size(), 4u);

    h.engine.scenes().unload_all();
    Hit_effect::pool = Pool<Hit_effect>();
    Floor_trail::pool = Pool<Floor_trail>();
}

}  // namespace
