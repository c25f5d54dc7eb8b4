// The settings window's controls and the leaderboard overlay, in their sample scene with the
// game's real start-up, pictures and font, headless.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "content/scene_basics.h"
#include "content/scenes.h"
#include "content/settings_sample_scene.h"
#include "content/settings_window.h"
#include "content/startup.h"
#include "content/ui_builder.h"
#include "frontend/press_button.h"
#include "frontend/button_state.h"
#include "frontend/credits_pages.h"
#include "frontend/leaderboard_window.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/file_test_support.h"
#include "platform/headless_backend.h"
#include "platform/input.h"
#include "platform/local_leaderboard.h"
#include "platform/options.h"
#include "platform/pref_store.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "progression/records.h"
#include "support/game_harness.h"

namespace {

using platform::Game_object;

using Stored = std::vector<std::pair<std::string, std::int32_t>>;

// Base of the suites here that run the real game. Nothing starts by itself: a test calls start()
// first, because h stays null until then and find(), under(), tap() and service() all go through
// it. Input is only queued by the tests, so a frame has to run before its effect can be checked.
class Settings_fixture : public ::testing::Test {
protected:
    /// Starts the game on a data folder holding stored (as an earlier run saved them) and
    /// loads the sample scene, past the fader's fade-in.
    void start(const Stored& stored = {}) {
        // An empty list writes no store at all, so the game meets a bare folder as on a fresh
        // install. Otherwise the store is saved and gone again before the game opens the same
        // folder.
        if (!stored.empty()) {
            platform::Pref_store store(folder.path());
            for (const auto& [key, value] : stored)
                store.set_int(key, value);
            ASSERT_TRUE(store.save());
        }
        game = std::make_unique<test::Game_harness>(folder.path());
        ASSERT_TRUE(game->ready) << game->error;
        // Points into the object game owns, so it is good only as long as game is not replaced.
        h = &game->h;
        ASSERT_NE(h->engine.scenes().load_scene_now(settings_sample_scene_name), nullptr);
        h->frames(30);
    }

    Game_object& find(const char* name) {
        Game_object* found = h->engine.scenes().active_scene()->find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// The object named child somewhere under the object named parent.
    Game_object& under(const char* parent, const char* child) {
        // Rows reuse child names ("caption" is under both "shake" and "fullscreen"), so a name is
        // only looked for below its own parent.
        Game_object* found = find_below(find(parent), child);
        EXPECT_NE(found, nullptr) << parent << "/" << child;
        return *found;
    }
    // Searches depth first: a child's own name is compared before its descendants, and the first
    // match wins. The starting object itself is not compared. Inactive objects are found too,
    // which the credits test relies on to get the closed panel. Gives null when nothing below has
    // the name.
    static Game_object* find_below(Game_object& object, const std::string& name) {
        for (platform::Transform* child : object.transform().children()) {
            Game_object& o = child->game_object();
            if (o.name == name) return &o;
            if (Game_object* deeper = find_below(o, name)) return deeper;
        }
        return nullptr;
    }

    /// A press and release on an element. A frame passes first: an element that the last
    /// press brought up takes presses only from the second frame after it appeared.
    void tap(const Game_object& element) {
        // Three frames pass in all: the wait, the press and the release. The centre is read after
        // the wait, so it is where the element lies by then, and press and release fall in
        // separate frames.
        h->frames(1);
        platform::Input::queue_touch_down(1, element.transform().screen_rect.center());
        h->frames(1);
        platform::Input::queue_touch_up(1);
        h->frames(1);
    }

    /// The screen point at fraction f (0 left end, 1 right end) of a volume bar's travel.
    static glm::vec2 along(const Game_object& bar, float f) {
        // The knob's travel is narrower than the bar. At a width of 440 it is 360, so f = 0.25
        // lies 90 left of the centre and f = 0 lies 180 left, still 40 inside the edge. f may
        // leave 0 to 1: 1.6 gives a point 396 right of the centre, past the end of the bar.
        const platform::Rect r = bar.transform().screen_rect;
        const float travel = r.width * 360.0f / 440.0f;  // knob travel of the 440-wide hit area
        return {r.center().x + (f - 0.5f) * travel, r.center().y};
    }

    // The cast is to a reference, so an engine running another kind of leaderboard throws
    // std::bad_cast here instead of letting a test go on with a null pointer.
    platform::Local_leaderboard& service() {
        return dynamic_cast<platform::Local_leaderboard&>(h->engine.leaderboard());
    }

    // Declared before game, so it is destroyed after it: the data folder outlives the game that
    // uses it. GoogleTest makes a new fixture for each test, so no test sees another's records.
    test::Temp_folder folder;
    std::unique_ptr<test::Game_harness> game;
    test::Harness* h = nullptr;
};

// ---- The records and their effect at start-up ----

struct Start_case {
    const char* name;
    Stored stored;
    // The expected gain is the square of the stored percentage as a fraction: 50 gives 0.5 × 0.5 =
    // 0.25. Out-of-range values count as the nearest end, so 250 gives 1 and -40 gives 0.
    float sound_gain;
    float music_gain;
    // Whether start-up leaves a request to go fullscreen waiting in the engine.
    bool fullscreen_asked;
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Start_case& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Settings_at_start : public Settings_fixture,
                          public ::testing::WithParamInterface<Start_case> {};

TEST_P(Settings_at_start, TheStoredSettingsTakeEffectBeforeTheFirstFrame) {
    const Start_case& c = GetParam();
    start(c.stored);
    platform::Audio_system& audio = h->engine.audio();
    EXPECT_FLOAT_EQ(audio.sound_volume, c.sound_gain);
    EXPECT_FLOAT_EQ(audio.music_volume, c.music_gain);
    bool on = false;
    // The return value says whether a request was waiting, and on receives the state it asks for.
    // That is why on is only checked when a request is expected.
    EXPECT_EQ(h->engine.take_fullscreen_request(on), c.fullscreen_asked);
    if (c.fullscreen_asked) {
        EXPECT_TRUE(on);
    }
    // The music is a music source: it plays at its own volume times the music's.
    ASSERT_NE(Music::instance, nullptr);
    const platform::Audio_source& track = *Music::instance->audio->audio;
    EXPECT_TRUE(track.music);
    // Compared with the track's own volume rather than a fixed number, so choosing another volume
    // for the track does not break the test.
    EXPECT_FLOAT_EQ(track.output_volume(), track.volume * c.music_gain);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Records, Settings_at_start,
    ::testing::Values(
        // A fresh install keeps what the game did before it had settings: full volumes,
        // the window as the command line made it.
        Start_case{"fresh", {}, 1.0f, 1.0f, false},
        Start_case{"half_sound_no_music_fullscreen",
                   {{"sound_volume", 50}, {"music_volume", 0}, {"fullscreen", 1}},
                   0.25f,
                   0.0f,
                   true},
        // A damaged store holding values out of range cannot blast or invert the sound.
        Start_case{
            "out_of_range", {{"sound_volume", 250}, {"music_volume", -40}}, 1.0f, 0.0f, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Settings_fixture, AFreshInstallHasTheDefaultsThatKeepTodaysBehaviour) {
    start();
    EXPECT_EQ(Records::sound_volume.value, 100);
    EXPECT_EQ(Records::music_volume.value, 100);
    EXPECT_EQ(Records::screen_shake.value, 1);
    EXPECT_EQ(Records::fullscreen.value, 0);
    // The fallback of -1 is no valid switch state, so a record missing from the store cannot pass
    // for a stored one.
    EXPECT_EQ(h->engine.prefs().get_int("screen_shake", -1), 1) << "written to the store";
    EXPECT_EQ(under("sound", "percent").get<platform::Text>()->text, "100%");
    EXPECT_EQ(under("shake", "caption").get<platform::Text>()->text, "On");
    EXPECT_EQ(under("fullscreen", "caption").get<platform::Text>()->text, "Off");
}

// ---- Sliders ----

struct Slider_case {
    // Name of the row's object, under which the bar and the percentage are looked up; it also
    // names the test.
    const char* row;
    Record* record;
    // A pointer to member, because the cases are built when the tests are registered, before any
    // engine exists whose volume could be pointed at. The test applies it to the audio system of
    // the game it started.
    float platform::Audio_system::*driven;
    // The other slider's volume, which has to stay at the fresh install's 1.0.
    float platform::Audio_system::*untouched;
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Slider_case& c, std::ostream* out) {
    *out << c.row;
}

class Volume_slider_drag : public Settings_fixture,
                           public ::testing::WithParamInterface<Slider_case> {};

// A single touch is held through all the moves up to the release, with a frame after each so that
// its effect is visible. The gain follows the square of the fraction: 25 gives 0.0625 and 75 gives
// 0.5625.
TEST_P(Volume_slider_drag, PressingAndDraggingSetsTheRecordAndTheVolumeAtOnce) {
    const Slider_case& c = GetParam();
    start();
    platform::Audio_system& audio = h->engine.audio();
    Game_object& bar = under(c.row, "bar");
    platform::Text& percent = *under(c.row, "percent").get<platform::Text>();

    platform::Input::queue_touch_down(1, along(bar, 0.25f));
    h->frames(1);
    EXPECT_EQ(c.record->value, 25);
    EXPECT_FLOAT_EQ(audio.*c.driven, 0.0625f);
    EXPECT_FLOAT_EQ(audio.*c.untouched, 1.0f);
    EXPECT_EQ(percent.text, "25%");

    platform::Input::queue_touch_move(1, along(bar, 0.75f));
    h->frames(1);
    EXPECT_EQ(c.record->value, 75);
    EXPECT_FLOAT_EQ(audio.*c.driven, 0.5625f);

    // Dragged past the end and off the bar: the knob stays at the end, still following.
    platform::Input::queue_touch_move(1, along(bar, 1.6f) + glm::vec2(0.0f, 80.0f));
    h->frames(1);
    EXPECT_EQ(c.record->value, 100);
    // Past the left end the value stops at 0 instead of going negative, just as it stopped at 100
    // on the right.
    platform::Input::queue_touch_move(1, along(bar, -0.4f));
    h->frames(1);
    EXPECT_EQ(c.record->value, 0);
    EXPECT_FLOAT_EQ(audio.*c.driven, 0.0f);
    // The finger is still down here, so the store has to follow the drag itself and not wait for
    // the release. The fallback of -1 tells a stored 0 from a missing record.
    EXPECT_EQ(h->engine.prefs().get_int(c.record->key, -1), 0) << "written through";

    platform::Input::queue_touch_up(1);
    h->frames(1);
    // A second touch, started 300 pixels off the bar and then moved to its middle. If the bar took
    // it up, the record would read 50 instead of the 0 left by the first drag.
    platform::Input::queue_touch_down(2, along(bar, 0.5f) + glm::vec2(0.0f, 300.0f));
    h->frames(1);
    platform::Input::queue_touch_move(2, along(bar, 0.5f));
    h->frames(1);
    EXPECT_EQ(c.record->value, 0) << "a press elsewhere that slides over the bar moves nothing";
    EXPECT_EQ(percent.text, "0%");
}

// The two cases swap the driven and the untouched volume, so a slider wired to the wrong one fails
// in both checks.
INSTANTIATE_TEST_SUITE_P(Rows, Volume_slider_drag,
                         ::testing::Values(Slider_case{"sound", &Records::sound_volume,
                                                       &platform::Audio_system::sound_volume,
                                                       &platform::Audio_system::music_volume},
                                           Slider_case{"music", &Records::music_volume,
                                                       &platform::Audio_system::music_volume,
                                                       &platform::Audio_system::sound_volume}),
                         [](const auto& param_info) { return std::string(param_info.param.row); });

// ---- Switches ----

TEST_F(Settings_fixture, TheWindowsOwnFullscreenKeyKeepsTheRecordAndTheSwitchInStep) {
    start();
    ASSERT_TRUE(h->engine.on_fullscreen_switched) << "the start-up hooks the window's key";
    const Game_object& button = under("fullscreen", "switch");
    auto* caption = under("fullscreen", "caption").get<platform::Text>();
    // A fresh install starts in a window, so fullscreen comes first: both passes are then real
    // changes, and the second also brings the switch back up.
    for (const bool fullscreen : {true, false}) {
        SCOPED_TRACE(fullscreen ? "to fullscreen" : "back to a window");
        h->engine.on_fullscreen_switched(fullscreen);  // as the app reports F11
        h->frames(1);
        EXPECT_EQ(Records::fullscreen.value, fullscreen ? 1 : 0);
        EXPECT_EQ(caption->text, fullscreen ? "On" : "Off");
        EXPECT_EQ(button.get<Press_button>()->is_down, fullscreen);
    }
    bool on = false;
    EXPECT_FALSE(h->engine.take_fullscreen_request(on)) << "the window switched itself already";
}

TEST_F(Settings_fixture, TheSwitchesStoreTheirStateAndTheFullscreenOneAsksTheEngine) {
    start();
    bool on = false;
    // Nothing may be waiting at the start, or the requests checked below could not be put down to
    // the taps.
    ASSERT_FALSE(h->engine.take_fullscreen_request(on));

    tap(under("shake", "switch"));
    EXPECT_EQ(Records::screen_shake.value, 0);
    EXPECT_EQ(under("shake", "caption").get<platform::Text>()->text, "Off");
    EXPECT_FALSE(h->engine.take_fullscreen_request(on)) << "the shake switch leaves the window";

    tap(under("fullscreen", "switch"));
    EXPECT_EQ(Records::fullscreen.value, 1);
    ASSERT_TRUE(h->engine.take_fullscreen_request(on));
    EXPECT_TRUE(on);
    tap(under("fullscreen", "switch"));
    EXPECT_EQ(Records::fullscreen.value, 0);
    // on still holds true from the request before, so reading false below shows that this call
    // wrote it.
    ASSERT_TRUE(h->engine.take_fullscreen_request(on));
    EXPECT_FALSE(on);

    tap(under("shake", "switch"));
    EXPECT_EQ(Records::screen_shake.value, 1);
    EXPECT_EQ(under("shake", "caption").get<platform::Text>()->text, "On");
}

// ---- Credits ----

TEST_F(Settings_fixture, TheCreditsPanelReplacesTheControlsAndTurnsItsPages) {
    start();
    Game_object& content = find("settings_content");
    Credits_pages& credits = *content.get<Credits_pages>();
    // The test goes forward twice from the first page further down, so it needs a third one to
    // land on.
    ASSERT_GE(credits.pages.size(), 3u);
    Game_object& controls = under("settings_content", "controls");
    Game_object& panel = under("settings_content", "credits");
    ASSERT_FALSE(panel.active_self());

    platform::Text& title = *under("settings_window", "title").get<platform::Text>();
    EXPECT_EQ(title.text, "Settings");
    tap(under("settings_content", "credits_button"));
    EXPECT_TRUE(panel.active_self());
    EXPECT_FALSE(controls.active_self());
    EXPECT_EQ(title.text, "Credits");
    platform::Text& text = *under("credits", "text").get<platform::Text>();
    EXPECT_EQ(text.text, credits.pages[0]);
    EXPECT_FALSE(under("credits", "prev").active_self()) << "nothing before the first page";

    tap(under("credits", "next"));
    EXPECT_EQ(text.text, credits.pages[1]);
    // The label counts from one: index 1 reads "2 / " and the number of pages.
    EXPECT_EQ(under("credits", "page").get<platform::Text>()->text,
              "2 / " + std::to_string(credits.pages.size()));
    tap(under("credits", "prev"));
    EXPECT_EQ(text.text, credits.pages[0]);

    // Every licence notice the game owes is in the shipped file.
    std::string all;
    // The pages are joined so that a name may stand on any of them; the line break keeps the end
    // of one page and the start of the next from forming a name together.
    for (const std::string& page : credits.pages)
        all += page + "\n";
    for (const char* name : {"Comfortaa", "SDL2", "SDL2_image", "SDL2_ttf", "Box2D", "OpenAL Soft",
                             "GLM", "toml++", "FreeType", "HarfBuzz", "libpng"})
        EXPECT_NE(all.find(name), std::string::npos) << name;

    // Back goes a page back, and from the first page to the settings.
    tap(under("credits", "next"));
    // This leads to index 2. The three presses of back that follow then go to index 1, to index 0
    // and out to the controls, so a page step and the closing are both seen.
    tap(under("credits", "next"));
    tap(under("credits", "back"));
    EXPECT_EQ(text.text, credits.pages[1]);
    EXPECT_TRUE(panel.active_self());
    tap(under("credits", "back"));
    EXPECT_EQ(text.text, credits.pages[0]);
    EXPECT_EQ(title.text, "Credits");
    tap(under("credits", "back"));
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(controls.active_self());
    EXPECT_EQ(title.text, "Settings");

    // A window that closes with the credits open comes back with its controls.
    credits.open();
    // No frame runs between hiding and showing, so the return to the controls has to come from the
    // switching itself and not from a later update.
    content.set_active(false);
    content.set_active(true);
    EXPECT_TRUE(controls.active_self());
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(title.text, "Settings");
}

TEST_F(Settings_fixture, AMissingCreditsFileGivesAPanelThatSaysSo) {
    start();
    // The sample scene's own content was built from the shipped credits, so a second one is built
    // beside it under the same window, with a path to a file that does not exist.
    Game_object& content = h->engine.scenes().active_scene()->create(
        "other_content", &find("settings_window").transform());
    build_settings_content(*h->engine.scenes().active_scene(), content,
                           folder.at("no_such_credits.txt"));
    // Text and page label are reached through the component's own pointers, since the same object
    // names now occur twice under the window.
    Credits_pages& credits = *content.get<Credits_pages>();
    credits.open();
    h->frames(1);
    // A failed read still leaves one page, the notice, so the panel has something to show and the
    // label reads "1 / 1" instead of counting no pages.
    ASSERT_EQ(credits.pages.size(), 1u);
    EXPECT_NE(credits.text->text.find("could not be read"), std::string::npos);
    EXPECT_EQ(credits.page_label->text, "1 / 1");
}

struct Credits_file_case {
    const char* name;
    // Written to the file byte for byte. A value holding a NUL must be built with its length, as a
    // plain literal would end at the NUL.
    std::string bytes;
    bool ok;
    std::vector<std::string> pages;  // when ok
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Credits_file_case& c, std::ostream* out) {
    *out << c.name;
}

// Reading the pages is a static function that needs no running game, so this suite does without
// the settings fixture and its start-up.
class Credits_file : public ::testing::TestWithParam<Credits_file_case> {};

TEST_P(Credits_file, IsSplitIntoPagesOrRefusedWithANotice) {
    const Credits_file_case& c = GetParam();
    test::Temp_folder folder;
    const std::string path = folder.at("credits.txt");
    {
        // Binary mode keeps the line ends as the case gives them on every platform. The block
        // around it closes the stream, so the bytes are on file before they are read back.
        std::ofstream out(path, std::ios::binary);
        out << c.bytes;
    }
    std::vector<std::string> pages;
    // The list is filled either way: with the pages when the file is accepted, with a single
    // notice when it is refused.
    EXPECT_EQ(Credits_pages::read_pages(path, pages), c.ok);
    if (c.ok) {
        EXPECT_EQ(pages, c.pages);
    } else {
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(pages[0].find("could not be read"), std::string::npos);
    }
}

// Ends every line with a break, the last one too: 3 gives "1\n2\n3\n".
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

// Both ends are included and no break follows the last line, as a page is stored: 4 to 6 gives
// "4\n5\n6".
std::string numbered_page(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? "\n" : "") + std::to_string(i);
    return text;
}

// In the first case the line starting with # is dropped, blank lines at a page's edges are
// trimmed, and the empty stretch between the last two dashes makes no page, which leaves two. A
// page of max_lines + 3 lines is split into a full one and one of three lines. A file with no page
// left is refused just like one with invalid UTF-8, a NUL byte or a single byte more than
// max_file_bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, Credits_file,
    ::testing::Values(
        Credits_file_case{"pages_notes_and_blank_edges",
                          "# a note\n\nOne\nTwo\n\n---\n\nThree\n---\n---\n",
                          true,
                          {"One\nTwo", "Three"}},
        Credits_file_case{"windows_line_ends", "A\r\nB\r\n---\r\nC", true, {"A\nB", "C"}},
        Credits_file_case{
            "long_page_is_split",
            numbered_lines(Credits_pages::max_lines + 3),
            true,
            {numbered_page(1, Credits_pages::max_lines),
             numbered_page(Credits_pages::max_lines + 1, Credits_pages::max_lines + 3)}},
        Credits_file_case{
            "utf8_kept", "\xC2\xA9 2024 \xE2\x80\x94 ok", true, {"\xC2\xA9 2024 \xE2\x80\x94 ok"}},
        Credits_file_case{"empty", "", false, {}},
        Credits_file_case{"only_notes_and_dashes", "# x\n---\n\n", false, {}},
        Credits_file_case{"not_utf8", "caf\xE9\n", false, {}},
        Credits_file_case{"cut_short_sequence", "ok \xE2\x80", false, {}},
        Credits_file_case{"overlong_form", "\xC0\xAF", false, {}},
        Credits_file_case{"nul_byte", std::string("a\0b", 3), false, {}},
        Credits_file_case{
            "too_large", std::string(Credits_pages::max_file_bytes + 1, 'x'), false, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- Leaderboard overlay ----

class Board_overlay : public Settings_fixture {
protected:
    // Opens the overlay for each test, so these tests do not call start() themselves. Easy and
    // normal get a score while hard is left without one, which gives the tests an empty board to
    // look at.
    void SetUp() override {
        start();
        ASSERT_TRUE(service().is_initialised());
        service().report_score("easy_highscore", 152);
        service().report_score("normal_highscore", 87);
        h->frames(1);  // the reports land between frames
        backdrop = &find("board_backdrop");
        ASSERT_FALSE(backdrop->active_self());
        ASSERT_FALSE(Leaderboard_window::open());
        service().show_leaderboard_screen();
        EXPECT_TRUE(Leaderboard_window::open()) << "open as soon as the service is asked";
        // open() is already true before this frame; the backdrop is only required to show after
        // it.
        h->frames(1);
        ASSERT_TRUE(backdrop->active_self());
    }

    // Counts only the window's children named "board", in their order, so other children do not
    // shift the index: 0 is easy, 1 normal and 2 hard. A missing board gives a text that no score
    // matches, so the comparison fails and prints it.
    std::string best(int board) {
        Game_object& window = find("board_window");
        int seen = 0;
        for (platform::Transform* child : window.transform().children()) {
            if (child->game_object().name != "board") continue;
            if (seen++ == board)
                return find_below(child->game_object(), "best")->get<platform::Text>()->text;
        }
        return "(no board)";
    }

    // Found once in SetUp and kept, which holds because these tests never load the scene again.
    Game_object* backdrop = nullptr;
};

TEST_F(Board_overlay, ShowsTheStoredBestOfEachBoard) {
    EXPECT_EQ(best(0), "152");
    EXPECT_EQ(best(1), "87");
    EXPECT_EQ(best(2), "-") << "no score on hard yet";
    h->frames(20);
    EXPECT_TRUE(backdrop->active_self()) << "it stays until closed";
    EXPECT_TRUE(service().screen_open());
}

TEST_F(Board_overlay, EscapeClosesItAndIsNotLeftForTheScreenBehind) {
    platform::Input::queue_key(platform::Key::escape, true);
    h->frames(1);
    EXPECT_FALSE(backdrop->active_self());
    EXPECT_FALSE(service().screen_open());
    // open() outlasts the backdrop by this one frame. A screen behind that asks it can thus tell
    // that the Escape was meant for the overlay; one frame later it reads false.
    EXPECT_TRUE(Leaderboard_window::open()) << "the rest of the closing frame still belongs to it";
    platform::Input::queue_key(platform::Key::escape, false);
    h->frames(1);
    EXPECT_FALSE(Leaderboard_window::open());
}

TEST_F(Board_overlay, ItsCloseButtonClosesItAndItOpensAgainWithNewScores) {
    h->frames(20);  // past the window's appear
    tap(under("board_window", "close"));
    EXPECT_FALSE(backdrop->active_self());
    EXPECT_FALSE(service().screen_open());

    // The first score on hard arrives while the overlay is closed, and the frame after it lets the
    // report land. Board 2 would still read "-" if opening did not fetch the scores anew.
    service().report_score("hard_highscore", 40);
    h->frames(1);
    service().show_leaderboard_screen();
    h->frames(1);
    EXPECT_TRUE(backdrop->active_self());
    EXPECT_EQ(best(2), "40");
}

TEST_F(Board_overlay, PressesMeantForTheScreenBehindAreTakenByTheBackdrop) {
    h->frames(20);
    // The switch is found by name although the overlay covers it. tap() only uses its place on the
    // screen, so the press goes to whatever lies on top there; had the switch heard it, the record
    // would have gone from 1 to 0.
    Game_object& shake = under("shake", "switch");
    tap(shake);
    EXPECT_EQ(Records::screen_shake.value, 1) << "the settings behind did not hear the press";
    EXPECT_TRUE(backdrop->active_self());
}

}  // namespace
