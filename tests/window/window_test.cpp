// The game in a real window (the SDL backend) on an X display, driven through the X server's
// test extension as a player's mouse and keyboard drive it: the menu opens and takes clicks,
// a mouse drag steers Bob, F11 and Alt+Enter switch fullscreen and the setting is kept, and
// closing the window quits with the records saved. Without a display the tests skip (CI
// runs them under a virtual display and requires them: SPOOKBALL_REQUIRE=display).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "content/game_scene.h"
#include "content/scenes.h"
#include "core/global_settings.h"
#include "match/match.h"
#include "platform/app.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/file_test_support.h"
#include "platform/options.h"
#include "platform/scene_manager.h"
#include "player/bob.h"
#include "player/character.h"
#include "progression/records.h"
#include "support/game_run.h"
#include "support/match_statics.h"
#include "support/required.h"

namespace {

/// Frames any run here may take at most (the window paces to 60 a second).
constexpr int frame_bound = 3000;

class Window_run : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display)
            SPOOKBALL_SKIP_WITHOUT("display", "no X display to open a window on (DISPLAY)");
        int event_base = 0, error_base = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
            SPOOKBALL_SKIP_WITHOUT("display", "the X display has no test extension");
        test::forget_match_statics();
        setenv("ALSOFT_DRIVERS", "null", 1);  // sound on the silent device, no sound card asked
    }
    void TearDown() override {
        app.reset();
        test::forget_match_statics();
        if (display) XCloseDisplay(display);
    }

    /// Starts the game in a 540x960 window, as `spookball` without --headless does.
    void open(platform::Options options = {}) {
        app.reset();
        test::forget_match_statics();
        options.headless = false;
        options.data_dir = folder.at("data");
        options.events_file = folder.at("events.jsonl");
        options.frames = frame_bound;
        options.has_seed = true;
        options.seed = 5;
        options.no_ads = true;
        app = std::make_unique<platform::App>();
        std::string error;
        ASSERT_TRUE(app->open(options, game_setup(), error)) << error;
        window = SDL_RenderGetWindow(app->backend().renderer());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(frames(20));  // mapped and drawn
    }

    /// Runs frames of the real loop; false when the run ended on the way.
    bool frames(int count) {
        for (int i = 0; i < count; ++i)
            if (!app->run_frame()) return false;
        return true;
    }
    /// Runs frames until the event log holds text (at most limit frames).
    bool run_until_logged(const std::string& text, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (logged().find(text) != std::string::npos) return true;
            if (!app->run_frame()) break;
        }
        return logged().find(text) != std::string::npos;
    }
    std::string logged() {
        app->engine().events().flush();
        return test::read_file(folder.at("events.jsonl"));
    }

    /// Moves the pointer to a point of the window given in fractions from its top-left.
    void pointer_to(float x, float y) {
        int left = 0, top = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window, &left, &top);
        SDL_GetWindowSize(window, &width, &height);
        XTestFakeMotionEvent(display, -1, left + static_cast<int>(x * static_cast<float>(width)),
                             top + static_cast<int>(y * static_cast<float>(height)), CurrentTime);
        XFlush(display);
    }
    void left_button(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XFlush(display);
    }
    void key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False,
                          CurrentTime);
        XFlush(display);
    }
    void click(float x, float y) {
        pointer_to(x, y);
        frames(2);
        left_button(true);
        frames(4);
        left_button(false);
        frames(2);
    }
    /// What a window manager sends when the player closes the window.
    void close_window() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = info.info.x11.window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
        XFlush(display);
    }
    bool fullscreen() const {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    Display* display = nullptr;
    test::Temp_folder folder;
    std::unique_ptr<platform::App> app;
    SDL_Window* window = nullptr;
};

TEST_F(Window_run, TheMenuOpensInAWindowAndItsButtonsTakeClicks) {
    open();
    EXPECT_NE(logged().find(R"("event":"scene","name":"menu")"), std::string::npos);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(app->backend().width(), 540) << "drawn at the window's size";

    // Past the opening, Play opens the difficulty choice and its Play starts the match (a
    // fresh install: the guided one).
    ASSERT_TRUE(frames(200));
    click(0.5f, 0.76f);
    ASSERT_TRUE(frames(90));
    EXPECT_EQ(logged().find(R"("event":"scene","name":"game")"), std::string::npos);
    click(0.5f, 0.76f);
    EXPECT_TRUE(run_until_logged(R"("event":"scene","name":"game")", 200))
        << "the clicks did not start a match";
}

TEST_F(Window_run, AMouseDragSteersBobAndReleasingStopsHim) {
    platform::Options options;
    options.scene = "game";
    options.difficulty = 0;
    open(options);
    ASSERT_TRUE(run_until_logged(R"("name":"play")", 600));
    const Match* match = find_match(app->engine().scenes());
    ASSERT_NE(match, nullptr);
    ASSERT_NE(match->bob, nullptr);
    const auto bob_x = [&] { return match->bob->character->transform().position().x; };

    pointer_to(0.5f, 0.85f);
    ASSERT_TRUE(frames(30));
    const float still = bob_x();
    ASSERT_TRUE(frames(30));
    EXPECT_NEAR(bob_x(), still, 0.05f) << "Bob moved with no finger down";

    // Press in the lower third and drag to the right: the stick steers him right.
    left_button(true);
    ASSERT_TRUE(frames(3));
    for (int step = 1; step <= 10; ++step) {
        pointer_to(0.5f + 0.02f * static_cast<float>(step), 0.85f);
        ASSERT_TRUE(frames(1));
    }
    ASSERT_TRUE(frames(40));
    const float steered = bob_x();
    EXPECT_GT(steered, still + 1.0f) << "the drag did not steer Bob right";
    left_button(false);
    ASSERT_TRUE(frames(20));
    const float stopped = bob_x();
    ASSERT_TRUE(frames(20));
    EXPECT_NEAR(bob_x(), stopped, 0.05f) << "Bob ran on after the release";
}

TEST_F(Window_run, ArrowKeysSteerWithoutAFlagAndTheMouseTakesOverAgain) {
    platform::Options options;
    options.scene = "game";
    options.difficulty = 0;
    open(options);
    ASSERT_TRUE(run_until_logged(R"("name":"play")", 600));
    const Match* match = find_match(app->engine().scenes());
    ASSERT_NE(match, nullptr);
    ASSERT_NE(match->bob, nullptr);
    const auto bob_x = [&] { return match->bob->character->transform().position().x; };
    pointer_to(0.5f, 0.85f);  // without a window manager the keys go where the pointer is
    ASSERT_TRUE(frames(10));
    ASSERT_TRUE(Global_settings::instance->is_mobile);

    const float still = bob_x();
    key(XK_Right, true);
    ASSERT_TRUE(frames(40));
    key(XK_Right, false);
    ASSERT_TRUE(frames(5));
    EXPECT_GT(bob_x(), still + 1.0f) << "the right arrow did not steer Bob right";
    EXPECT_FALSE(Global_settings::instance->is_mobile) << "the keys took over";
    EXPECT_FALSE(match->circle->game_object().active_self()) << "no touch stick for the keys";

    left_button(true);
    ASSERT_TRUE(frames(3));
    EXPECT_TRUE(Global_settings::instance->is_mobile) << "the mouse took over again";
    EXPECT_TRUE(match->circle->game_object().active_self());
    left_button(false);
    ASSERT_TRUE(frames(3));
}

TEST_F(Window_run, F11AndAltEnterSwitchFullscreenAndTheSettingIsKept) {
    open();
    pointer_to(0.5f, 0.5f);  // without a window manager the keys go where the pointer is
    ASSERT_TRUE(frames(10));
    ASSERT_FALSE(fullscreen());

    key(XK_F11, true);
    key(XK_F11, false);
    ASSERT_TRUE(frames(20));
    EXPECT_TRUE(fullscreen()) << "F11";
    EXPECT_EQ(Records::fullscreen.value, 1);

    key(XK_Alt_L, true);
    key(XK_Return, true);
    key(XK_Return, false);
    key(XK_Alt_L, false);
    ASSERT_TRUE(frames(20));
    EXPECT_FALSE(fullscreen()) << "Alt+Enter";
    EXPECT_EQ(Records::fullscreen.value, 0);

    key(XK_F11, true);
    key(XK_F11, false);
    ASSERT_TRUE(frames(20));
    ASSERT_TRUE(fullscreen());
    close_window();
    EXPECT_FALSE(frames(10)) << "closing the window ends the run";
    EXPECT_EQ(test::saved_records(folder.at("data"))["fullscreen"], 1);

    // The next start opens fullscreen at once.
    open();
    EXPECT_TRUE(fullscreen()) << "the kept setting";
}

TEST_F(Window_run, ClosingTheWindowQuitsAndSaves) {
    open();
    ASSERT_TRUE(frames(60));
    Records::sound_volume.store(40);  // a change the quit must save
    close_window();
    int frames_run = 0;
    while (frames_run < 30 && app->run_frame())
        ++frames_run;
    EXPECT_LT(frames_run, 5) << "the run went on after the window closed";
    const std::string log = logged();
    EXPECT_NE(log.rfind(R"("event":"saved","ok":1)"), std::string::npos) << log;
    EXPECT_EQ(test::saved_records(folder.at("data"))["sound_volume"], 40);
}

}  // namespace
