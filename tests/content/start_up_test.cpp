/*
 * Checks start-up at three depths: the prepare step alone on a harness, the full app loop run
 * headless in this process, and the game started from a command line, whose exit code and files
 * are read afterwards. The first two touch static state such as Records, Startup and Match_choice,
 * so each test or run puts that state back before it begins and again when it ends. Much of the
 * evidence is text in the event log, where scene loads, spawns and saves are looked up by their
 * exact JSON wording.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/music.h"
#include "content/music_scene.h"
#include "content/scene_basics.h"
#include "content/scenes.h"
#include "content/startup.h"
#include "content/tuning.h"
#include "core/global_settings.h"
#include "frontend/fader.h"
#include "progression/match_choice.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/file_test_support.h"
#include "platform/image.h"
#include "platform/options.h"
#include "platform/pref_store.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "progression/records.h"
#include "support/event_log.h"
#include "support/game_run.h"
#include "support/harness.h"
#include "support/match_statics.h"

namespace {

/// The game's own start-up (game_setup) over a fresh data folder, with the records, the
/// racket_in_use and the start-up flag back to their defaults around each test.
class Start_up : public ::testing::Test {
protected:
    Start_up() { reset(); }
    // The harness goes before the reset, so nothing its teardown does to the statics can reach the
    // next test.
    ~Start_up() override {
        h.reset();
        reset();
    }
    static void reset() {
        Records::reset_for_tests();
        Startup::done = false;
        Match_choice::racket_in_use = {};
        Match_choice::difficulty_index = 0;
        Match_choice::is_tutorial = false;
    }

    /// Runs the game's prepare step with these options; fails the test on an error.
    void prepare(platform::Options options = {}) {
        // The new harness is built before the assignment destroys an old one, so a test that
        // prepares twice calls h.reset() in between; otherwise two would exist side by side for a
        // moment.
        h = std::make_unique<test::Harness>(folder.path());
        // Switched on before prepare runs, so that events it causes are kept for loads_of too.
        h->engine.events().keep_copy = true;
        std::string error;
        // A fatal assertion returns from the function it stands in, so this helper has to return
        // void, and a failure here ends the helper but not the calling test.
        ASSERT_TRUE(game_setup().prepare(h->engine, options, error)) << error;
    }

    /// How often a scene of that name was loaded.
    int loads_of(const std::string& name) {
        // The closing quote is part of the pattern, so "music" does not also count a scene whose
        // name merely starts that way. The pattern relies on the name coming straight after the
        // event key.
        return test::count_events(h->engine, "\"event\":\"scene\",\"name\":\"" + name + "\"");
    }

    // Declared before h and therefore destroyed after it: the folder outlives the harness working
    // in it.
    test::Temp_folder folder;
    std::unique_ptr<test::Harness> h;
};

TEST_F(Start_up, EveryScenesBasicsAreInPlaceAndTheRunIsSetUpOnce) {
    prepare();
    // A scene holding nothing but the basics shows that they work without any real game scene
    // around them.
    h->engine.scenes().register_scene("basics",
                                      [](platform::Scene& scene) { add_scene_basics(scene); });
    ASSERT_NE(h->engine.scenes().load_scene_now("basics"), nullptr);
    ASSERT_NE(Global_settings::instance, nullptr);
    EXPECT_EQ(Global_settings::instance->rackets.size(), racket_catalogue().size());
    ASSERT_NE(Global_settings::instance->fader, nullptr);
    EXPECT_EQ(Global_settings::instance->main_camera, platform::Camera::main());
    EXPECT_NEAR(platform::Camera::main()->orthographic_size, 10.928f, 1e-3f);
    const platform::Image* overlay = Global_settings::instance->fader->fade_overlay;
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->game_object().active_self());
    EXPECT_FLOAT_EQ(overlay->color.w, 1.0f) << "every scene starts black";

    h->frames(1);
    EXPECT_TRUE(Records::loaded);
    // Each racket has a plain and a gold record, so 8 rackets give 16.
    ASSERT_EQ(Records::racket_records.size(), 2 * racket_catalogue().size());
    // Read from the preferences, not from Records, which shows that the default was also written
    // through to the store.
    EXPECT_EQ(h->engine.prefs().get_int("racket_0"), 1000);
    EXPECT_EQ(Match_choice::racket_in_use.racket, &racket_catalogue().front());
    EXPECT_EQ(loads_of(music_scene_name), 1);
    EXPECT_NE(Music::instance, nullptr);

    h->frames(30);
    EXPECT_FALSE(overlay->game_object().active_self()) << "faded in";

    // The next scene brings its own basics, but the run is set up only once.
    Records::selected_racket.store(3);
    h->engine.scenes().load_scene("basics");
    h->frames(3);
    EXPECT_EQ(loads_of("basics"), 2);
    EXPECT_EQ(loads_of(music_scene_name), 1);
    // Record 3 was selected before the second load. The choice still pointing at the first racket
    // shows that loading another scene did not choose again from the records.
    EXPECT_EQ(Match_choice::racket_in_use.racket, &racket_catalogue().front());
}

TEST_F(Start_up, TheCommandLinePassesTheMatchChoices) {
    struct Case {
        int difficulty;  // -1: not given
        bool tutorial;
        int expect_difficulty;
    };
    // The last case relies on the reset at the top of the loop: the case before it leaves the
    // index at 1, so 0 proves both that the reset worked and that -1 leaves the index alone.
    const Case cases[] = {{2, false, 2}, {1, true, 1}, {-1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        reset();
        platform::Options options;
        options.difficulty = c.difficulty;
        options.tutorial = c.tutorial;
        prepare(options);
        EXPECT_EQ(Match_choice::difficulty_index, c.expect_difficulty);
        EXPECT_EQ(Match_choice::is_tutorial, c.tutorial);
        // Drops the engine before the next turn resets the statics and prepares again.
        h.reset();
    }
}

/// A headless match run in this process as the game's main would run it, with the frames
/// it drew noted on the way.
struct Drawn_run {
    std::string events;
    std::vector<int> drawn;  // frame numbers, in order
};

Drawn_run run_noting_draws(const std::string& data_dir, const std::string& events_file,
                           const std::vector<platform::Screenshot_request>& shots) {
    test::forget_match_statics();
    platform::Options options;
    options.headless = true;
    options.scene = "game";
    options.difficulty = 1;
    options.autoplay = true;
    // The fixed seed and autoplay take chance and player input out of the match, so two runs can
    // be compared event for event.
    options.has_seed = true;
    options.seed = 3;
    options.frames = 700;
    options.data_dir = data_dir;
    options.events_file = events_file;
    options.screenshots = shots;
    // Lives outside the block because the draw hook keeps a reference to it; the block ends the
    // app and its setup before the events file is read.
    Drawn_run run;
    {
        platform::Game_setup setup = game_setup();
        // The capture copies the game's own draw function before the assignment replaces it.
        // Calling setup.draw from inside the lambda instead would make it call itself.
        setup.draw = [&run, draw = setup.draw](platform::Engine& engine,
                                               platform::Backend& backend) {
            run.drawn.push_back(platform::Time::frame_count);
            draw(engine, backend);
        };
        platform::App app;
        std::string error;
        EXPECT_TRUE(app.open(options, setup, error)) << error;
        // After a failed open the loop is skipped, but close and the error check still run.
        if (error.empty()) {
            while (app.run_frame()) {
            }
        }
        app.close();
        EXPECT_EQ(app.run_error(), "");
    }
    test::forget_match_statics();
    run.events = test::read_file(events_file);
    return run;
}

TEST(Start_up_run, HeadlessFramesAreDrawnOnlyForScreenshotsAndDrawingChangesNothing) {
    // A headless run draws only the frames it saves; the match must play the same either way.
    test::Temp_folder folder;
    const Drawn_run plain = run_noting_draws(folder.at("plain"), folder.at("plain.jsonl"), {});
    std::vector<platform::Screenshot_request> shots;
    std::vector<int> shot_frames;
    // Gives frames 100, 250, 400, 550 and 700; the last equals the run's frame limit, so the final
    // frame is covered too.
    for (int frame = 100; frame <= 700; frame += 150) {
        shots.push_back({frame, folder.at("shot" + std::to_string(frame) + ".png")});
        shot_frames.push_back(frame);
    }
    const Drawn_run drawn = run_noting_draws(folder.at("drawn"), folder.at("drawn.jsonl"), shots);

    EXPECT_EQ(plain.drawn, std::vector<int>{})
        << "a headless run without screenshots draws nothing";
    EXPECT_EQ(drawn.drawn, shot_frames) << "exactly the frames saved are drawn";
    for (const platform::Screenshot_request& shot : shots)
        EXPECT_TRUE(test::file_exists(shot.file)) << shot.file;
    // Guards the comparison below, since two runs in which nothing happened would also be equal.
    EXPECT_NE(plain.events.find("\"ghost_spawn\""), std::string::npos) << "the match was played";
    EXPECT_TRUE(test::same_events(plain.events, drawn.events));
}

TEST(Start_up_run, AFreshRunLeavesEveryRecordWithItsDefault) {
    test::Temp_folder folder;
    const std::string events = folder.at("events.jsonl");
    const test::Game_run run = test::run_game("--headless --frames 30 --data-dir '" +
                                              folder.at("dd") + "' --events '" + events + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::map<std::string, int> saved = test::saved_records(folder.at("dd"));
    const std::map<std::string, int> expected = {
        {"unlock", 0},
        {"new_unlock", 0},
        {"preset_diff", 0},
        {"highscore_version", 3},
        {"play_music", 1},
        {"tutorial_played", 0},
        {"selected_racket", 0},
        {"selected_racket_gold", 0},
        {"new_chests", 0},
        {"chest_progress", 0},
        {"easy_highscore", 0},
        {"normal_highscore", 0},
        {"hard_highscore", 0},
        // The player's settings: full volumes, shake on, a window, pads rumbling.
        {"sound_volume", 100},
        {"music_volume", 100},
        {"screen_shake", 1},
        {"fullscreen", 0},
        {"rumble", 1},
    };
    // Adds a plain and a gold key for 8 rackets to the 18 above, 34 in all. The maps are compared
    // whole, so a surplus key fails the test just as a missing or wrong one does.
    std::map<std::string, int> all = expected;
    for (int id = 0; id < 8; ++id) {
        all["racket_" + std::to_string(id)] = id == 0 ? 1000 : 0;
        all["racket_" + std::to_string(id) + "_gold"] = 0;
    }
    EXPECT_EQ(saved, all);

    std::ifstream in(events);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Frame 30 is the limit given on the command line, so this is the save made at the end of the
    // run.
    EXPECT_NE(text.find(R"("frame":30,"event":"saved","ok":1)"), std::string::npos)
        << "quitting saves";
    EXPECT_NE(text.find(R"("event":"scene","name":"music")"), std::string::npos);
}

}  // namespace
