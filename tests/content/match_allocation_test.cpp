// Play allocates nothing: a whole match frame (logic, physics, drawing) makes no heap
// allocation once warm, with the built-in player keeping the ball, the ghosts and the
// effects busy.

#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "content/scenes.h"
#include "content/startup.h"
#include "match/match.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "match/autoplay.h"
#include "progression/records.h"
#include "support/allocation_counter.h"
#include "support/harness.h"
#include "support/match_statics.h"

namespace {

TEST(Match_allocations, SteadyPlayFramesAllocateNothing) {
    test::forget_match_statics();
    test::Harness h({}, 7);
    platform::Headless_backend backend(540, 960, 1.0 / 60.0);
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    platform::Options options;
    ASSERT_TRUE(game_setup().prepare(h.engine, options, error)) << error;
    h.engine.renderer().set_target_size(540, 960);
    h.engine.ui().set_screen_size(540, 960);
    platform::Input::reset();
    Autoplay::switched_on = true;
    Match_choice::difficulty_index = 1;
    ASSERT_NE(h.engine.scenes().load_scene_now(game_scene_name), nullptr);

    auto frame = [&](bool draw) {
        h.frames(1);
        if (draw) h.engine.renderer().draw(backend);
    };
    // Warm-up: the banner, the first ghosts and serves, every pool and list at its size.
    for (int i = 0; i < 1500; ++i)
        frame(i % 10 == 0);
    ASSERT_NE(find_match(h.engine.scenes()), nullptr);
    ASSERT_GT(find_match(h.engine.scenes())->ghost_list.size(), 0u) << "ghosts are in play";

    ASSERT_TRUE(test::counter_counts());
    // Ten seconds of play, every frame drawn; a match that ended early would measure less.
    constexpr int measured = 600;
    int allocating_frames = 0;
    int first = -1;
    int frames_in_play = 0;
    for (int i = 0; i < measured; ++i) {
        const long before = test::allocations.load();
        frame(true);
        if (test::allocations.load() != before) {
            ++allocating_frames;
            if (first < 0) first = i;
        }
        const Match* match = find_match(h.engine.scenes());
        if (!match || match->state_machine.state == &match->game_over_state) break;
        ++frames_in_play;
    }
    EXPECT_EQ(frames_in_play, measured) << "the match stopped playing before the measure ended";
    EXPECT_EQ(allocating_frames, 0) << "first allocating frame: " << first;

    h.engine.scenes().unload_all();
    h.engine.renderer().release_textures();
    h.engine.ui().release_textures();
    test::forget_match_statics();
}

}  // namespace
