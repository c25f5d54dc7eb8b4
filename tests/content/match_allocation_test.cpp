// Play allocates nothing: a whole match frame (logic, physics, drawing) makes no heap
// allocation once warm, with the built-in player keeping the ball, the ghosts and the
// effects busy; and a whole headless match run as the command line runs it allocates
// nothing on the main thread after its first frames.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "content/game_scene.h"
#include "content/scenes.h"
#include "content/startup.h"
#include "match/match.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/file_test_support.h"
#include "platform/headless_backend.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "match/autoplay.h"
#include "platform/time.h"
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

TEST(Match_allocations, HeadlessAutoplayMatchAllocatesNothingAfterItsFirstFrames) {
    // The run `spookball --headless --scene game --difficulty 1 --autoplay --seed 7
    // --frames 30000` makes, in this process: the built-in player plays the match on normal
    // until it is lost (rounds, serves, power-ups, ghosts killed and spawned, the records
    // saved at game over), and the result screen stays up for the frames left.
    constexpr int warm_frames = 400;
    constexpr int last_frame = 30000;
    test::forget_match_statics();
    test::Temp_folder folder;
    const std::string data = folder.at("data");
    const std::string events = folder.at("events.jsonl");
    const std::string frames = std::to_string(last_frame);
    const std::vector<const char*> argv = {
        "spookball",  "--headless", "--scene",     "game",     "--difficulty", "1",
        "--autoplay", "--seed",     "7",           "--frames", frames.c_str(), "--data-dir",
        data.c_str(), "--events",   events.c_str()};
    platform::Options options;
    std::string error;
    ASSERT_TRUE(platform::parse_options(static_cast<int>(argv.size()), argv.data(), options, error))
        << error;

    long counted = 0;
    int first_allocating_frame = 0;
    int last_frame_run = 0;
    int game_over_frame = 0;
    {
        platform::App app;
        ASSERT_TRUE(app.open(options, game_setup(), error)) << error;
        ASSERT_TRUE(test::counter_counts());
        // Only the game's own thread: what worker threads do beside it is no frame's cost.
        test::counted_thread = std::this_thread::get_id();
        bool running = true;
        while (running) {
            const int frame = platform::Time::frame_count + 1;
            const long before = test::allocations.load();
            running = app.run_frame();
            if (frame > warm_frames && frame <= last_frame) {
                const long made = test::allocations.load() - before;
                if (made > 0 && first_allocating_frame == 0) first_allocating_frame = frame;
                counted += made;
                last_frame_run = frame;
            }
            const Match* match = find_match(app.engine().scenes());
            if (game_over_frame == 0 && match &&
                match->state_machine.state == &match->game_over_state)
                game_over_frame = frame;
        }
        test::counted_thread = std::thread::id{};
        app.close();
        EXPECT_EQ(app.run_error(), "");
    }
    test::forget_match_statics();

    std::printf("main-thread allocations, frames %d-%d: %ld\n", warm_frames, last_frame, counted);
    EXPECT_EQ(last_frame_run, last_frame) << "the run ended before its last frame";
    EXPECT_EQ(counted, 0) << "first allocating frame: " << first_allocating_frame
                          << " (the match was over at frame " << game_over_frame << ")";
}

}  // namespace
