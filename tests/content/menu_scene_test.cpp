// The main menu as build_menu_scene makes it, headless with the game's real pictures, sounds
// and font, driven by touches on its buttons.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "content/scenes.h"
#include "content/startup.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/credits_pages.h"
#include "frontend/difficulty_button.h"
#include "frontend/fader.h"
#include "frontend/menu.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "progression/match_choice.h"
#include "platform/ads_service.h"
#include "platform/audio_source.h"
#include "platform/canvas_group.h"
#include "platform/event_system.h"
#include "platform/file_test_support.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/leaderboard_service.h"
#include "platform/local_leaderboard.h"
#include "platform/options.h"
#include "platform/pref_store.h"
#include "platform/renderer.h"
#include "platform/text.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "progression/records.h"
#include "support/harness.h"
#include "support/match_statics.h"

namespace {

using platform::Game_object;

/// One authored frame: the frame clock moves two ticks.
constexpr double frame = 1.0 / 30.0;
/// The opening's 83 frames and a few more.
constexpr int past_opening = 90;

// A round of this fixture is open_menu(), frames and taps, then releasing the textures and
// resetting h. The table tests play several rounds in one test, so they end a round themselves and
// call forget() before the next one; the other tests leave that to the destructor.
class Menu_scene : public ::testing::Test {
protected:
    // The statics live as long as the process, so an earlier test may have left its records, match
    // choice or menu pointer behind.
    Menu_scene() { forget(); }
    // The textures are released while the harness that holds the engine still exists, and the
    // statics are cleared once it is gone. h is null here when a table test has already reset it.
    ~Menu_scene() override {
        if (h) {
            h->engine.renderer().release_textures();
            h->engine.ui().release_textures();
        }
        h.reset();
        forget();
    }

    // Setting first back to true makes the next menu play its opening and load the records again.
    // Clearing instance keeps a pointer to a destroyed menu from passing the null check in
    // open_menu().
    static void forget() {
        test::forget_match_statics();
        Menu::first = true;
        Menu::instance = nullptr;
    }

    /// Starts the game's set-up over a fresh data folder whose records hold these values,
    /// and loads the menu.
    void open_menu(const std::vector<std::pair<const char*, int>>& records = {}, int width = 540,
                   int height = 960) {
        h = std::make_unique<test::Harness>(folder.path());
        // Switched on before the menu loads, because loads_of() counts scene events from the very
        // first load.
        h->engine.events().keep_copy = true;
        // The values go in before the scene loads: the menu's first start reads the records from
        // the preferences, and later changes there are not picked up.
        for (const auto& [key, value] : records)
            h->engine.prefs().set_int(key, value);
        std::string error;
        if (!backend_open) {
            // Once per test: the table tests open the menu again on the same backend.
            ASSERT_TRUE(backend.open(error)) << error;
            backend_open = true;
        }
        platform::Options options;
        options.window_width = width;
        options.window_height = height;
        ASSERT_TRUE(game_setup().prepare(h->engine, options, error)) << error;
        // The renderer and the UI get the same size as the options. tap() aims at rects the UI has
        // laid out for that size, and the pixel test converts its coordinates with the height of
        // 960.
        h->engine.renderer().set_target_size(width, height);
        h->engine.ui().set_screen_size(width, height);
        ASSERT_NE(h->engine.scenes().load_scene_now("menu"), nullptr);
        menu = Menu::instance;
        // This frame starts the menu, so the pointer that counts is the one read after it. It also
        // belongs to the frame sums of the tests: a test that then runs 20 frames is at frame 21.
        h->frames(1, frame);
        menu = Menu::instance;
        ASSERT_NE(menu, nullptr);
    }

    // Steps of 1/30 s, so 90 frames are 3 seconds. Calling h->frames(n) without a step uses the
    // harness's own step instead.
    void frames(int count) { h->frames(count, frame); }

    /// A tap (down and up in one frame) at the centre of an element as last laid out.
    void tap(const Game_object& element) {
        // The rect comes from the last layout, so the element must have been through a frame at
        // its present place; after a window opens, wait for it to settle before tapping inside it.
        const glm::vec2 at = element.transform().screen_rect.center();
        // Both halves of the tap are queued before the frame runs, so a tap costs exactly one
        // frame in the tests' sums.
        platform::Input::queue_touch_down(7, at);
        platform::Input::queue_touch_up(7);
        frames(1);
    }
    void tap(const Press_button* button) { tap(button->game_object()); }
    void tap_difficulty(int i) { tap(difficulty(i).game_object()); }

    /// Opens the difficulty window (the first press of Play) and waits for it to settle.
    void open_difficulties() {
        // With the window closed, Play opens it and does not leave the menu; a second press of
        // Play, with the window open, starts the match.
        tap(menu->play);
        // Buttons inside a window that is still moving would be tapped at a place they are about
        // to leave.
        frames(20);
        ASSERT_TRUE(menu->difficulty_window->game_object().active_self());
    }

    // The index is 0 for easy, 1 for normal and 2 for hard, and is not checked here. The first
    // test confirms that the list has three entries.
    Difficulty_button& difficulty(int i) {
        return *menu->difficulties[static_cast<std::size_t>(i)];
    }
    // A null pointer counts as not shown: a part that was not wired up fails a check that it
    // shows, but passes a check that it is hidden.
    static bool shown(const Game_object* object) { return object && object->active_self(); }
    static bool shown(const platform::Image* image) {
        return image && image->game_object().active_self();
    }
    // The pattern fixes the spelling of the event, with the name directly after the event kind and
    // no spaces. For the menu it is "event":"scene","name":"menu".
    int loads_of(const std::string& name) {
        return test::count_events(h->engine, "\"event\":\"scene\",\"name\":\"" + name + "\"");
    }

    // Members are destroyed in reverse order, so the folder and the backend, declared before h,
    // outlive the harness that works with them.
    test::Temp_folder folder;
    platform::Headless_backend backend{540, 960, 1.0 / 60.0};
    // Stays true across the rounds of a table test, while h is built anew for each round.
    bool backend_open = false;
    std::unique_ptr<test::Harness> h;
    Menu* menu = nullptr;
};

TEST_F(Menu_scene, BuildsAndRunsTwoHundredFramesWithoutErrorOutput) {
    // Capturing starts before the menu opens, so that complaints from the set-up and the scene
    // load count as well as those from the 200 frames.
    testing::internal::CaptureStderr();
    open_menu();
    h->frames(200);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(menu->difficulties.size(), 3u);
    // Opening the menu also brings in the music scene, and 200 frames later it must still have
    // been loaded just once.
    EXPECT_EQ(loads_of("music"), 1);
    EXPECT_NE(Music::instance, nullptr);
}

TEST_F(Menu_scene, TheOpeningKeepsInputOffSlidesTheBackgroundAndStartsTheServices) {
    open_menu();
    platform::Event_system& events = h->engine.ui().event_system();
    // One frame into the opening the buttons' group is still fully transparent; it has to reach 1
    // by the end.
    EXPECT_FLOAT_EQ(menu->fade_group->alpha, 0.0f);
    EXPECT_TRUE(Startup::done) << "the first start loads the records";
    EXPECT_TRUE(Records::loaded);

    // Past the fader's own fade-in, the opening still holds the input back.
    frames(20);
    EXPECT_FALSE(events.enabled);
    // The tap lands on Play's rect, but the event system is switched off, so the window must stay
    // closed. This is the behaviour a player sees when tapping too early.
    tap(menu->play);
    EXPECT_FALSE(menu->difficulty_window->game_object().active_self());
    EXPECT_FALSE(h->engine.leaderboard().is_initialised());

    // open_menu() ran 1 frame, the wait 20 and the tap 1, which makes 22; the 68 frames run here
    // bring the total to 90, just past the 83 of the opening.
    frames(past_opening - 22);
    EXPECT_TRUE(events.enabled);
    EXPECT_FLOAT_EQ(menu->fade_group->alpha, 1.0f);
    // move_background is the x at which the slide ends, so equality here means the slide has run
    // its full way.
    EXPECT_FLOAT_EQ(menu->background->rect.anchored_position.x, menu->move_background);
    EXPECT_GT(menu->move_background, 0.0f);
    EXPECT_EQ(platform::Time::target_frame_rate, 60);
    frames(2);  // the services come up a frame or so later
    EXPECT_TRUE(h->engine.leaderboard().is_initialised());
}

TEST_F(Menu_scene, AWindowThatChangesShapeAfterTheOpeningShowsNoEdgeOfTheBackground) {
    open_menu();
    frames(past_opening);
    // The end of the slide is taken in the 540x960 shape and compared again after the last resize,
    // which returns to that shape.
    const float portrait_end = menu->move_background;
    // Made fullscreen on a landscape display, wider still, then back to the phone's shape.
    const struct { int width, height; } sizes[] = {{1280, 1024}, {1920, 1080}, {540, 960}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        h->engine.renderer().set_target_size(size.width, size.height);
        h->engine.ui().set_screen_size(size.width, size.height);
        // The new size takes effect in the layout when frames run, so the rect is read after them.
        frames(2);
        // The picture must reach from x = 0 to the window's width. Half a pixel is allowed at both
        // ends for rounding: at 1280 wide the right edge may lie at 1279.5 but not at 1279.
        const platform::Rect& r = menu->background->screen_rect;
        EXPECT_LE(r.x, 0.5f) << "the picture's left edge shows";
        EXPECT_GE(r.x + r.width, static_cast<float>(size.width) - 0.5f) << "its right edge shows";
    }
    EXPECT_FLOAT_EQ(menu->background->rect.anchored_position.x, portrait_end)
        << "back in the phone's shape, the slide ends where it did";
}

TEST_F(Menu_scene, LockedDifficultiesShowLockGrayAndTheirTooltipOnly) {
    // unlock holds the highest open index, so 1 opens easy and normal and leaves hard locked.
    // new_unlock 1 puts the marker on normal, and tutorial_played 1 keeps the first-time tutorial
    // out of the way.
    open_menu({{"unlock", 1}, {"new_unlock", 1}, {"preset_diff", 0}, {"tutorial_played", 1}});
    frames(past_opening);
    struct Look {
        bool down, lock, marker, gray;
    };
    // Easy is selected and therefore down, normal is open and carries the new marker, hard has the
    // lock and the gray tint.
    const Look looks[3] = {
        {true, false, false, false}, {false, false, true, false}, {false, true, false, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Difficulty_button& d = difficulty(i);
        EXPECT_EQ(shown(d.down), looks[i].down);
        EXPECT_EQ(shown(d.up), !looks[i].down);
        EXPECT_EQ(shown(d.lock_mark), looks[i].lock);
        EXPECT_EQ(shown(d.unlock), looks[i].marker);
        // White leaves a picture's own colours as they are, so an open difficulty is expected
        // untinted.
        const glm::vec4 tint = looks[i].gray ? menu->gray : glm::vec4(1.0f);
        EXPECT_EQ(d.up->color, tint);
        EXPECT_EQ(d.up_symbol->color, tint);
    }

    open_difficulties();
    // Pressing the locked one may show its tooltip but must change nothing else: the pressed
    // picture, the stored preset, the match's difficulty and the highlight's start all stay at 0.
    tap_difficulty(2);
    frames(1);
    EXPECT_TRUE(shown(difficulty(2).tooltip));
    EXPECT_FALSE(shown(difficulty(1).tooltip));
    EXPECT_TRUE(shown(difficulty(0).down)) << "the selection stays";
    EXPECT_TRUE(shown(difficulty(2).up));
    EXPECT_EQ(Records::preset_diff.value, 0);
    EXPECT_EQ(Match_choice::difficulty_index, 0);
    EXPECT_EQ(menu->start_selected, 0);
}

/// WCAG 2 contrast ratio of two sRGB colours (1 to 21).
double contrast(glm::vec3 a, glm::vec3 b) {
    // Takes channels from 0 to 1, undoes the sRGB curve and weights the results. White gives 1 and
    // black 0, so black on white comes to 1.05 / 0.05 = 21.
    auto luminance = [](glm::vec3 c) {
        auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.x) + 0.7152 * channel(c.y) + 0.0722 * channel(c.z);
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the two arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(Menu_scene, LockedDifficultyNamesReadOnTheirGrayFaces) {
    // Drawn as the player sees them: the colour under a name is the one most of the pixels
    // in its rect have (the face; the glyphs are the rest).
    open_menu({{"unlock", 0}, {"preset_diff", 0}, {"tutorial_played", 1}});
    frames(past_opening);
    open_difficulties();
    // The frames before this run the logic without drawing to the backend, so one draw is needed
    // to have pixels to read.
    h->engine.renderer().draw(backend);
    // With unlock at 0 both normal and hard are locked; easy, at index 0, is open and is left out.
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Difficulty_button& d = difficulty(i);
        ASSERT_TRUE(shown(d.lock_mark));
        ASSERT_NE(d.label, nullptr);
        const platform::Rect r = d.label->transform().screen_rect;
        // Screen rects count y upwards from the bottom, SDL counts it downwards from the top. A
        // label at y 300 and 40 high starts at 960 - 340 = 620 for SDL.
        const SDL_Rect area{static_cast<int>(r.x), 960 - static_cast<int>(r.y + r.height),
                            static_cast<int>(r.width), static_cast<int>(r.height)};
        std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) * area.h);
        ASSERT_EQ(SDL_RenderReadPixels(backend.renderer(), &area, SDL_PIXELFORMAT_RGBA32,
                                       pixels.data(), area.w * 4),
                  0);
        std::map<Uint32, int> counts;
        for (Uint32 p : pixels)
            ++counts[p];
        // Compares the counts, not the colours, so the result is the colour with the largest
        // number of pixels.
        const Uint32 face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
        // RGBA32 lays the bytes out in memory as red, green, blue, alpha on either byte order,
        // which is why the colour is read byte by byte and not by shifting.
        const auto* bytes = reinterpret_cast<const Uint8*>(&face);
        const glm::vec3 face_color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f};
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(contrast(glm::vec3(d.label->color), face_color), 4.5)
            << "face " << int(bytes[0]) << "," << int(bytes[1]) << "," << int(bytes[2]);
    }
}

TEST_F(Menu_scene, ALockedDifficultysTooltipSaysHowToOpenItFromWhatIsOpen) {
    // The tip depends on the gap between the pressed difficulty and the highest open one. Hard
    // with only easy open is two steps away and names both; hard with normal open is one step away
    // and names normal alone.
    const struct {
        int unlocked, pressed;
        const char* tip;
    } cases[] = {
        {0, 1, "Reach round 5 on Easy"},
        {0, 2, "Reach round 5 on Easy,\nthen on Normal"},
        {1, 2, "Reach round 5 on Normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " open, pressed " + std::to_string(c.pressed));
        forget();
        open_menu({{"unlock", c.unlocked}, {"preset_diff", 0}, {"tutorial_played", 1}});
        frames(past_opening);
        open_difficulties();
        tap_difficulty(c.pressed);
        frames(1);
        const Difficulty_button& d = difficulty(c.pressed);
        ASSERT_TRUE(shown(d.tooltip));
        ASSERT_NE(d.tooltip_text, nullptr);
        EXPECT_EQ(d.tooltip_text->text, c.tip);
        // The size the text would like must fit the box it has been given, or the two-line tip
        // would spill over its edges.
        const glm::vec2 needed = d.tooltip_text->preferred_size();
        EXPECT_LE(needed.x, d.tooltip_text->transform().rect.size_delta.x);
        EXPECT_LE(needed.y, d.tooltip_text->transform().rect.size_delta.y);
        // Ends the round in the destructor's order, textures first, so that the next open_menu()
        // starts with a new harness.
        h->engine.renderer().release_textures();
        h->engine.ui().release_textures();
        h.reset();
    }
}

TEST_F(Menu_scene, PressingADifficultySelectsItUnlessItIsSelectedAlready) {
    // Normal is selected at the start of each round, so pressing 1 is the press that must change
    // nothing.
    struct Case {
        int press;
        int expect_selected;
        bool expect_moving;  // the highlight left its place at the start selection
    };
    const Case cases[] = {{1, 1, false}, {0, 0, true}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        forget();
        open_menu({{"unlock", 2}, {"preset_diff", 1}, {"tutorial_played", 1}});
        frames(past_opening);
        open_difficulties();
        ASSERT_EQ(Match_choice::difficulty_index, 1);
        tap_difficulty(c.press);
        // Exactly one difficulty may be down, so the other two are checked as well as the pressed
        // one.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown(difficulty(i).down), i == c.expect_selected) << i;
            EXPECT_EQ(shown(difficulty(i).up), i != c.expect_selected) << i;
        }
        EXPECT_EQ(Records::preset_diff.value, c.expect_selected);
        EXPECT_EQ(Match_choice::difficulty_index, c.expect_selected);
        // start_selected keeps the starting index while the highlight rests there and turns
        // negative once a different difficulty is chosen.
        EXPECT_EQ(menu->start_selected < 0, c.expect_moving);
        h->engine.renderer().release_textures();
        h->engine.ui().release_textures();
        h.reset();
    }
}

TEST_F(Menu_scene, TheHighlightGlidesToTheNewLabelWithoutOvershoot) {
    open_menu({{"unlock", 2}, {"preset_diff", 0}, {"tutorial_played", 1}});
    frames(past_opening);
    open_difficulties();
    // These are references to the live rects, so the values read in the loop below follow the
    // highlight from frame to frame.
    const platform::Rect_data& highlight = menu->real_text_background->rect;
    const platform::Rect_data& easy = difficulty(0).text_background->rect;
    EXPECT_FLOAT_EQ(highlight.anchored_position.y, easy.anchored_position.y);
    EXPECT_FLOAT_EQ(highlight.size_delta.x, easy.size_delta.x);

    const platform::Rect_data& hard = difficulty(2).text_background->rect;
    tap_difficulty(2);
    float previous_y = highlight.anchored_position.y;
    float previous_w = highlight.size_delta.x;
    // The label of hard may be wider or narrower than that of easy, and the sign lets one pair of
    // checks cover both. Going from 200 to 150 the sign is -1: a step from 200 to 190 gives -10 *
    // -1 = 10, which passes, and the distance left gives 40 * -1 = -40, which passes too.
    const float sign_w = hard.size_delta.x > easy.size_delta.x ? 1.0f : -1.0f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // y grows upwards, so moving down to hard means y may fall or stay but not rise, and may
        // not drop below hard's own y.
        const float y = highlight.anchored_position.y;
        const float w = highlight.size_delta.x;
        ASSERT_LE(y, previous_y) << "hard lies below easy; frame " << i;
        ASSERT_GE(y, hard.anchored_position.y) << "frame " << i;
        ASSERT_GE((w - previous_w) * sign_w, 0.0f) << "frame " << i;
        ASSERT_LE((w - hard.size_delta.x) * sign_w, 0.0f) << "frame " << i;
        previous_y = y;
        previous_w = w;
    }
    // After 60 frames, 2 seconds, the glide has to be within half a unit of its goal; the checks
    // in the loop allow it to approach without quite arriving.
    EXPECT_NEAR(highlight.anchored_position.y, hard.anchored_position.y, 0.5f);
    EXPECT_NEAR(highlight.size_delta.x, hard.size_delta.x, 0.5f);
}

TEST_F(Menu_scene, TheFirstWayOutOfAFreshInstallLeadsIntoTheTutorialOnEasy) {
    struct Case {
        const char* button;
        const char* scene;
    };
    // Chest, closet and Play are three ways out of the menu, and whichever is used first has to
    // trigger the tutorial.
    const Case cases[] = {{"chest", "chest"}, {"closet", "closet"}, {"play", "game"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        forget();
        // tutorial_played is left unset, which is what makes this a fresh install. The preset is
        // normal, so that the switch to easy can be seen.
        open_menu({{"unlock", 1}, {"preset_diff", 1}});
        frames(past_opening);
        ASSERT_EQ(Match_choice::difficulty_index, 1);
        // The std::string makes == compare the text; two plain char pointers would be compared by
        // address.
        Press_button* button = c.scene == std::string("chest")    ? menu->open_chest_button
                               : c.scene == std::string("closet") ? menu->closet_button
                                                                  : menu->play;
        // Chest and closet leave at the first press, while Play needs its window open first.
        if (button == menu->play) open_difficulties();
        tap(button);
        EXPECT_EQ(menu->fader->new_scene_name, c.scene);
        EXPECT_TRUE(menu->fader->is_fade_out);
        EXPECT_TRUE(Match_choice::is_tutorial);
        EXPECT_EQ(Match_choice::difficulty_index, 0);
        EXPECT_EQ(Records::tutorial_played.value, 1);
        // The mark must reach the preferences as well as the record in memory, or the tutorial
        // would come again at the next start.
        EXPECT_EQ(h->engine.prefs().get_int("tutorial_played"), 1);
        h->engine.renderer().release_textures();
        h->engine.ui().release_textures();
        h.reset();
    }
}

TEST_F(Menu_scene, LeavingWithTheNewestDifficultyClearsItsMarker) {
    struct Case {
        int pick;
        int expect_new_unlock;
    };
    // Normal is the newest difficulty. Leaving with it sets new_unlock from 1 to 0; leaving with
    // easy keeps the 1, so the marker is there at the next visit.
    const Case cases[] = {{1, 0}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        forget();
        open_menu({{"unlock", 1}, {"new_unlock", 1}, {"preset_diff", 0}, {"tutorial_played", 1}});
        frames(past_opening);
        open_difficulties();
        // Easy is selected already through the preset, so that round needs no tap.
        if (c.pick != 0) tap_difficulty(c.pick);
        EXPECT_EQ(shown(difficulty(1).unlock), c.pick != 1) << "picking it hides the marker";
        EXPECT_EQ(Records::new_unlock.value, 1) << "only leaving clears the record";
        // The window is open by now, so this press of Play leaves for the match.
        tap(menu->play);
        EXPECT_EQ(menu->fader->new_scene_name, "game");
        EXPECT_FALSE(Match_choice::is_tutorial);
        EXPECT_EQ(Match_choice::difficulty_index, c.pick);
        EXPECT_EQ(Records::new_unlock.value, c.expect_new_unlock);
        h->engine.renderer().release_textures();
        h->engine.ui().release_textures();
        h.reset();
    }
}

TEST_F(Menu_scene, TheTutorialButtonStartsAGuidedMatchOnEasy) {
    open_menu({{"unlock", 2}, {"preset_diff", 2}, {"tutorial_played", 1}});
    frames(past_opening);
    // Goes straight to the match without the difficulty window. The match is set to easy, while
    // the stored preset of hard is left alone.
    tap(menu->tutorial);
    EXPECT_EQ(menu->fader->new_scene_name, "game");
    EXPECT_TRUE(Match_choice::is_tutorial);
    EXPECT_EQ(Match_choice::difficulty_index, 0);
    EXPECT_EQ(Records::preset_diff.value, 2) << "the choice stays for the next visit";
}

TEST_F(Menu_scene, ASecondStartSkipsTheOpeningAndTheStartUp) {
    open_menu();
    frames(past_opening);
    const float end_x = menu->move_background;
    // Change a stored record behind the game's back: a second load would read it.
    h->engine.prefs().set_int("preset_diff", 2);
    // Changing scenes keeps the process's statics, so unlike after forget() the menu now knows it
    // is not the first.
    h->engine.scenes().load_scene("menu");
    frames(1);  // loaded at the end of this frame, started at the next
    frames(1);
    menu = Menu::instance;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->start_animation.finished()) << "no opening";
    EXPECT_FLOAT_EQ(menu->fade_group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(menu->background->rect.anchored_position.x, end_x) << "placed at its end";
    // The preferences say 2 by now, so the 0 can only be the value read at the first start.
    EXPECT_EQ(Records::preset_diff.value, 0) << "records were not read again";
    // The menu's second load must not bring the music scene in again, or there would be a second
    // one.
    EXPECT_EQ(loads_of("menu"), 2);
    EXPECT_EQ(loads_of("music"), 1);
    frames(10);
    EXPECT_TRUE(h->engine.ui().event_system().enabled) << "the fader's fade-in lets input on";
}

TEST_F(Menu_scene, EscapeAsksBeforeQuittingAndQuitSaves) {
    open_menu();
    frames(past_opening);
    // The reference stays good through the whole test, as the window is shown and hidden but not
    // rebuilt.
    Game_object& window = menu->quit_window->game_object();
    platform::Input::queue_key(platform::Key::escape, true);
    frames(1);
    // The key has to come up before it can count as pressed again. The 20 frames let the window
    // finish its movement, so the next press or tap is not lost to it.
    platform::Input::queue_key(platform::Key::escape, false);
    frames(20);
    EXPECT_TRUE(window.active_self());
    tap(menu->play);
    EXPECT_FALSE(menu->difficulty_window->game_object().active_self()) << "the menu is covered";

    platform::Input::queue_key(platform::Key::escape, true);
    frames(1);
    platform::Input::queue_key(platform::Key::escape, false);
    frames(20);
    EXPECT_FALSE(window.active_self()) << "escape again closes it";

    platform::Input::queue_key(platform::Key::escape, true);
    frames(1);
    platform::Input::queue_key(platform::Key::escape, false);
    frames(20);
    tap(menu->stay_button);
    frames(20);
    EXPECT_FALSE(window.active_self());
    EXPECT_FALSE(h->engine.quit_requested());

    platform::Input::queue_key(platform::Key::escape, true);
    frames(1);
    platform::Input::queue_key(platform::Key::escape, false);
    frames(20);
    // Counted just before quitting, so that saves made earlier in the test do not hide a missing
    // one: the quit button must add exactly one.
    const int saves = test::count_events(h->engine, "\"saved\"");
    tap(menu->quit_button);
    EXPECT_TRUE(h->engine.quit_requested());
    EXPECT_EQ(test::count_events(h->engine, "\"saved\""), saves + 1);
}

TEST_F(Menu_scene, TheSettingsButtonAndTheWindowsOwnButtonOpenAndCloseIt) {
    open_menu();
    frames(past_opening);
    Game_object& window = menu->settings_window->game_object();
    EXPECT_FALSE(window.active_self());
    tap(menu->settings);
    EXPECT_TRUE(window.active_self());
    tap(menu->settings);  // while it still bounces in: ignored
    frames(20);
    EXPECT_TRUE(window.active_self());

    // The credits retitle the window while they show.
    Game_object* content = h->engine.scenes().active_scene()->find("content");
    ASSERT_NE(content, nullptr);
    Credits_pages* credits = content->get<Credits_pages>();
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(credits->title, nullptr);
    EXPECT_EQ(credits->title->text, "Settings");
    tap(*h->engine.scenes().active_scene()->find("credits_button"));
    EXPECT_EQ(credits->title->text, "Credits");

    ASSERT_NE(menu->settings_window->button, nullptr);
    tap(menu->settings_window->button->game_object());
    // The window closes over several frames and is switched off at the end, so its state is read
    // after a wait.
    frames(10);
    EXPECT_FALSE(window.active_self());
    EXPECT_EQ(credits->title->text, "Settings") << "closing the window leaves the credits";
}

// The button, the stored record and the sound itself are checked together after the first tap, so
// that none of them can lag behind. The second tap shows that the music comes back and does not
// stay stopped.
TEST_F(Menu_scene, TheMusicToggleStoresTheChoiceAndStopsTheMusic) {
    open_menu();
    frames(past_opening);
    ASSERT_NE(Music::instance, nullptr);
    EXPECT_TRUE(menu->music->is_down);
    EXPECT_EQ(Records::play_music.value, 1);
    tap(menu->music);
    EXPECT_FALSE(menu->music->is_down);
    EXPECT_EQ(Records::play_music.value, 0);
    ASSERT_NE(Music::instance->audio, nullptr);
    EXPECT_FALSE(Music::instance->audio->audio->is_playing());
    tap(menu->music);
    EXPECT_EQ(Records::play_music.value, 1);
    EXPECT_TRUE(Music::instance->audio->audio->is_playing());
}

TEST_F(Menu_scene, TheLeaderboardButtonShowsTheServicesScreenOnceItIsUp) {
    open_menu();
    // The leaderboard is initialised a little after the opening ends, hence the two extra frames
    // before the tap.
    frames(past_opening + 2);
    // The engine hands out the general service, and whether its screen is open can be asked only
    // of the local one. The cast gives null if a different service is in use.
    auto* service = dynamic_cast<platform::Local_leaderboard*>(&h->engine.leaderboard());
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->is_initialised());
    EXPECT_FALSE(service->screen_open());
    tap(menu->boards);
    EXPECT_TRUE(service->screen_open());
}

TEST_F(Menu_scene, TheBackgroundCoversEveryAspectThroughItsWholeSlide) {
    struct Case {
        const char* name;
        int width, height;
    };
    // The shapes run from a tall phone to a very wide screen. A picture scaled for one direction
    // would leave strips in the other, so all four edges are checked.
    const Case cases[] = {{"9:21", 540, 1260},
                          {"9:16", 540, 960},
                          {"3:4", 768, 1024},
                          {"16:9", 1600, 900},
                          {"21:9", 2520, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        open_menu({}, c.width, c.height);
        const platform::Transform& background = *menu->background;
        // Looks at every third frame, 30 times in all, because a strip in the middle of the slide
        // would not show at its end. The first look is at frame 4, counting the one in
        // open_menu().
        for (int f = 0; f < past_opening; f += 3) {
            frames(3);
            const platform::Rect r = background.screen_rect;
            EXPECT_LE(r.x, 0.5f) << "left strip at frame " << f;
            EXPECT_GE(r.x + r.width, c.width - 0.5f) << "right strip at frame " << f;
            EXPECT_LE(r.y, 0.5f) << "bottom strip at frame " << f;
            EXPECT_GE(r.y + r.height, c.height - 0.5f) << "top strip at frame " << f;
        }
        h->engine.renderer().release_textures();
        h->engine.ui().release_textures();
        h.reset();
    }
}

}  // namespace
