// The game in a real window (the SDL backend) on an X display, driven through the X server's
// test extension as a player's mouse and keyboard drive it: the menu opens and takes clicks,
// a mouse drag steers Bob, F11 and Alt+Enter switch fullscreen and the setting is kept, and
// closing the window quits with the records saved. Without a display the tests skip (CI
// runs them under a virtual display and requires them: SPOOKBALL_REQUIRE=display).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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
#include "platform/pref_store.h"
#include "platform/time.h"
#include "platform/scene_manager.h"
#include "player/bob.h"
#include "player/character.h"
#include "progression/records.h"
#include "support/game_run.h"
#include "support/match_statics.h"
#include "support/picture.h"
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

    /// Opens an easy match in the window and runs it until play starts.
    void open_match() {
        platform::Options options;
        options.scene = "game";
        options.difficulty = 0;
        open(options);
        ASSERT_TRUE(run_until_logged(R"("name":"play")", 600));
        match = find_match(app->engine().scenes());
        ASSERT_NE(match, nullptr);
        ASSERT_NE(match->bob, nullptr);
    }
    /// Bob's x in the match open_match() started.
    float bob_x() const { return match->bob->character->transform().position().x; }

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

    /// The X window behind the game's window.
    Window x_window() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
                   ? info.info.x11.window
                   : None;
    }
    /// Runs frames until the frame count reaches frame (false when the run ends first).
    bool run_to_frame(int frame) {
        while (platform::Time::frame_count < frame)
            if (!app->run_frame()) return false;
        return true;
    }

    Display* display = nullptr;
    test::Temp_folder folder;
    std::unique_ptr<platform::App> app;
    SDL_Window* window = nullptr;
    const Match* match = nullptr;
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
    ASSERT_NO_FATAL_FAILURE(open_match());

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
    ASSERT_NO_FATAL_FAILURE(open_match());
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

// ---- The window itself: its icon, fullscreen without a window manager, its place kept ----

TEST_F(Window_run, TheWindowCarriesTheGamesIcon) {
    open();
    const Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, x_window(), icon_atom, 0, LONG_MAX, False, XA_CARDINAL,
                                 &type, &format, &count, &left, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no icon on the window";
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(count, 2u);
    const unsigned long width = words[0], height = words[1];
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);
    ASSERT_EQ(count, 2 + width * height);
    // ARGB: the rounded corner is clear, the middle is the ghost's pale blue.
    // Each pixel is a 32-bit value in a long.
    const auto pixel = [&](unsigned long x, unsigned long y) {
        return words[2 + y * width + x] & 0xFFFFFFFFu;
    };
    EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "corner";
    const unsigned long middle = pixel(width / 2, height / 2);
    EXPECT_EQ(middle >> 24, 0xFFu);
    EXPECT_GT(middle & 0xFF, 200u) << std::hex << middle;
    XFree(data);
}

// The desktop finds the menu entry (and its name and icon) for a window by the window's
// class: the installed entry is named so and says so.
TEST_F(Window_run, TheWindowIsNamedAfterItsMenuEntry) {
    std::string entry_file;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SPOOKBALL_TEST_HELPERS) + "/packaging"))
        if (entry.path().extension() == ".desktop") entry_file = entry.path().string();
    ASSERT_FALSE(entry_file.empty()) << "no menu entry made by the build";
    const std::string entry = test::read_file(entry_file);
    const auto field = entry.find("\nStartupWMClass=");
    ASSERT_NE(field, std::string::npos) << entry;
    const auto start = field + std::string("\nStartupWMClass=").size();
    const std::string wm_class = entry.substr(start, entry.find('\n', start) - start);
    EXPECT_EQ(std::filesystem::path(entry_file).stem().string(), wm_class);

    open();
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(display, x_window(), &hint));
    EXPECT_EQ(std::string(hint.res_class ? hint.res_class : ""), wm_class);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
}

/// True when an EWMH window manager runs on the display.
bool window_manager_runs(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &left, &data);
    if (data) XFree(data);
    return count == 1;
}

/// What the screen shows of the window matches the game's own picture of that frame (saved
/// by --screenshot) box by box, and the window has the picture's size.
void expect_shown(Display* display, Window x_window, const std::string& shot, int width,
                  int height) {
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, x_window, &attributes));
    EXPECT_EQ(attributes.width, width);
    EXPECT_EQ(attributes.height, height);
    const test::Picture picture(shot);
    ASSERT_TRUE(picture.ok()) << shot;
    EXPECT_EQ(picture.width(), width) << "the game drew for another size than the window's";
    EXPECT_EQ(picture.height(), height);
    XImage* image = XGetImage(display, x_window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    constexpr int grid = 4;
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            const test::Box box{static_cast<float>(column) / grid, static_cast<float>(row) / grid,
                                static_cast<float>(column + 1) / grid,
                                static_cast<float>(row + 1) / grid};
            double r = 0, g = 0, b = 0;
            long n = 0;
            for (int y = static_cast<int>(box.top * attributes.height);
                 y < static_cast<int>(box.bottom * attributes.height); y += 3)
                for (int x = static_cast<int>(box.left * attributes.width);
                     x < static_cast<int>(box.right * attributes.width); x += 3) {
                    const unsigned long p = XGetPixel(image, x, y);
                    r += static_cast<double>((p >> 16) & 0xFF);
                    g += static_cast<double>((p >> 8) & 0xFF);
                    b += static_cast<double>(p & 0xFF);
                    ++n;
                }
            const test::Rgb game = picture.mean(box);
            const double shown_r = r / static_cast<double>(n), shown_g = g / static_cast<double>(n),
                         shown_b = b / static_cast<double>(n);
            EXPECT_LT(std::abs(shown_r - game.r) + std::abs(shown_g - game.g) +
                          std::abs(shown_b - game.b),
                      12.0)
                << "box " << column << "," << row << ": shown rgb(" << shown_r << ", " << shown_g
                << ", " << shown_b << "), drawn " << game;
        }
    }
    XDestroyImage(image);
}

TEST_F(Window_run, WithoutAWindowManagerFullscreenShowsTheWholePicture) {
    if (window_manager_runs(display)) GTEST_SKIP() << "a window manager runs on this display";
    platform::Options options;
    options.screenshots = {{80, folder.at("fullscreen.png")}, {160, folder.at("window.png")}};
    open(options);
    pointer_to(0.5f, 0.5f);
    ASSERT_TRUE(frames(10));
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    const int screen_width = DisplayWidth(display, DefaultScreen(display));
    const int screen_height = DisplayHeight(display, DefaultScreen(display));

    key(XK_F11, true);
    key(XK_F11, false);
    ASSERT_TRUE(run_to_frame(80));
    ASSERT_TRUE(fullscreen());
    XSync(display, False);
    expect_shown(display, x_window(), folder.at("fullscreen.png"), screen_width, screen_height);

    key(XK_Alt_L, true);
    key(XK_Return, true);
    key(XK_Return, false);
    key(XK_Alt_L, false);
    ASSERT_TRUE(run_to_frame(160));
    ASSERT_FALSE(fullscreen());
    XSync(display, False);
    expect_shown(display, x_window(), folder.at("window.png"), 540, 960);
    int left_after = 0, top_after = 0;
    SDL_GetWindowPosition(window, &left_after, &top_after);
    EXPECT_EQ(left_after, left) << "back where it was";
    EXPECT_EQ(top_after, top);
}

TEST_F(Window_run, TheWindowOpensWhereAndHowBigItWasLeft) {
    open();
    SDL_SetWindowSize(window, 600, 900);
    SDL_SetWindowPosition(window, 120, 40);
    ASSERT_TRUE(frames(20));
    close_window();
    EXPECT_FALSE(frames(10));
    std::map<std::string, int> saved = test::saved_records(folder.at("data"));
    EXPECT_EQ(saved["window_width"], 600);
    EXPECT_EQ(saved["window_height"], 900);
    EXPECT_EQ(saved["window_x"], 120);
    EXPECT_EQ(saved["window_y"], 40);

    open();
    int width = 0, height = 0, left = 0, top = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &left, &top);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 900);
    EXPECT_EQ(left, 120);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(app->backend().width(), 600) << "drawn at the kept size";

    // A size the player asks for wins over the kept one.
    platform::Options asked;
    asked.window_width = 400;
    asked.window_height = 720;
    asked.window_size_given = true;
    open(asked);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 720);
}

TEST_F(Window_run, ADamagedKeptPlaceIsIgnored) {
    {
        std::filesystem::create_directories(folder.at("data"));
        platform::Pref_store prefs(folder.at("data"));
        prefs.set_int("window_width", 3);  // no window is that narrow
        prefs.set_int("window_height", 900);
        ASSERT_TRUE(prefs.save());
    }
    open();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
}

}  // namespace
