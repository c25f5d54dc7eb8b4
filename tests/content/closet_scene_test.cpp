// The racket closet as the game builds it, headless with the game's real pictures, pressed
// through the UI's pointer events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/closet_scene.h"
#include "content/game_scene.h"
#include "content/scenes.h"
#include "frontend/fader.h"
#include "frontend/scroll_arrow.h"
#include "match/match.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/pref_store.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/ui_system.h"
#include "player/bob.h"
#include "player/racket.h"
#include "content/tuning.h"
#include "frontend/closet.h"
#include "progression/records.h"
#include "progression/gold_dots.h"
#include "progression/racket_item.h"
#include "support/game_harness.h"

namespace {

using platform::Game_object;

// Drives the closet headless: records go in as preferences, the scene is loaded over them, queued
// touches press its elements, and the result is read from the Closet component and the
// preferences. A test calls open first, as closet is null until then. Taps aim at the rectangles
// of the last layout, so frames must run after a change of screen or belt before the next tap. One
// test follows a choice through the play button into the match.
class Closet_scene : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.ready) << game.error; }
    void set_screen(int width, int height) { game.set_screen(width, height); }

    /// Loads the closet over the records of an earlier run and waits out its fade-in
    /// (which takes no input).
    void open(const std::vector<std::pair<std::string, int>>& records = {}) {
        // Written before the load, so that the scene finds them when it is built.
        for (const auto& [key, value] : records)
            h.engine.prefs().set_int(key, value);
        ASSERT_NE(h.engine.scenes().load_scene_now(closet_scene_name), nullptr);
        h.frames(30);
        Game_object* object = find("closet");
        ASSERT_NE(object, nullptr);
        closet = object->get<Closet>();
        ASSERT_NE(closet, nullptr);
    }

    Game_object* find(const char* name) { return h.engine.scenes().active_scene()->find(name); }

    /// A finger down and up on the centre of an element as last laid out.
    void tap(const Game_object& element) {
        // Down and up fall in separate frames, so the UI sees a held finger before the release.
        // The point comes from the layout as it stood before both.
        platform::Input::queue_touch_down(2, element.transform().screen_rect.center());
        h.frames(1);
        platform::Input::queue_touch_up(2);
        h.frames(1);
    }

    // Tiles come in pairs by catalogue place: racket r has its plain tile at 2r and its golden one
    // at 2r + 1. The checked access throws for an index past the end.
    Closet_racket& tile(int i) { return *closet->racket_uis.at(static_cast<std::size_t>(i)); }

    test::Game_harness game;
    // Refers into game, which therefore has to be declared first: members are built in declaration
    // order.
    test::Harness& h = game.h;
    Closet* closet = nullptr;
};

TEST_F(Closet_scene, AFreshInstallShowsTheFirstRacketChosenAndTheRestLocked) {
    open();
    const auto& rackets = racket_catalogue();
    ASSERT_EQ(closet->racket_uis.size(), 2 * rackets.size());
    EXPECT_EQ(closet->numbers->text, "1 / " + std::to_string(2 * rackets.size()));
    EXPECT_EQ(closet->selected_racket->sprite, rackets.front().sprite);
    EXPECT_EQ(closet->selected_racket_ui, &tile(0));
    EXPECT_FALSE(closet->arrow_left->hitbox->game_object().active_self());
    EXPECT_TRUE(closet->arrow_right->hitbox->game_object().active_self());
    for (std::size_t i = 1; i < closet->racket_uis.size(); ++i)
        EXPECT_TRUE(closet->racket_uis[i]->is_locked()) << "tile " << i;
}

TEST_F(Closet_scene, EverythingInViewStaysOnScreenAtEveryShape) {
    open();
    const char* names[] = {"title",       "showcase", "numbers", "arrow_left",
                           "arrow_right", "home",     "play"};
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{540, 960}, Screen{720, 960}, Screen{450, 1050}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        set_screen(s.width, s.height);
        // Lets the layout follow the new size; the rectangles read below could otherwise be those
        // of the previous shape.
        h.frames(2);
        std::vector<const Game_object*> parts;
        for (const char* name : names)
            parts.push_back(find(name));
        for (int i = 0; i < Closet::visible_tiles; ++i)
            parts.push_back(&tile(i).game_object());
        for (const Game_object* part : parts) {
            // Comes before the name is read for the trace, since find may have put a null in the
            // list.
            ASSERT_NE(part, nullptr);
            SCOPED_TRACE(part->name);
            const platform::Rect r = part->transform().screen_rect;
            EXPECT_GT(r.width, 0.0f);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, static_cast<float>(s.width));
            EXPECT_LE(r.y + r.height, static_cast<float>(s.height));
        }
        // The four tiles in view do not overlap.
        for (int a = 0; a < Closet::visible_tiles; ++a)
            for (int b = a + 1; b < Closet::visible_tiles; ++b) {
                const platform::Rect ra = tile(a).transform().screen_rect;
                const platform::Rect rb = tile(b).transform().screen_rect;
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. Touching edges pass: a tile spanning 0 to 100 and its neighbour from 100
                // on give 100 <= 100.
                const bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x ||
                                   ra.y + ra.height <= rb.y || rb.y + rb.height <= ra.y;
                EXPECT_TRUE(apart) << "tiles " << a << " and " << b;
            }
        for (const char* label : {"title", "numbers"}) {
            platform::Text* text = find(label)->get<platform::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_LE(text->preferred_size().x, text->transform().rect.size_delta.x) << label;
        }
    }
}

TEST_F(Closet_scene, TheRacketChosenHereIsTheOneThePlayerHoldsInTheNextMatch) {
    const Racket_item& chosen = racket_catalogue().at(3);
    // The keys carry the racket's id, not its place in the catalogue. The first record unlocks the
    // plain racket at place 3; the second gives the racket at place 1 three gold dots but no
    // unlocked tile, so the count below is 2.
    open({{"racket_" + std::to_string(chosen.id), 1000},
          {"racket_" + std::to_string(racket_catalogue().at(1).id) + "_gold", 3}});
    EXPECT_EQ(closet->numbers->text, "2 / " + std::to_string(closet->racket_uis.size()));
    EXPECT_TRUE(tile(3).gold_dots->game_object().active_self()) << "three dots collected";

    // Two racket columns on: racket 3's tiles come into view.
    tap(*find("arrow_right"));
    tap(*find("arrow_right"));
    // Each press moves the belt by two tiles, so two presses give 4 and bring tiles 4 to 7 into
    // view.
    EXPECT_EQ(closet->belt_position, 4);
    // The belt position has changed already, but the tiles need time to arrive, and tap aims at
    // where tile 6 then lies.
    h.frames(60);
    tap(tile(6).game_object());
    ASSERT_TRUE(tile(6).is_selected());
    EXPECT_FALSE(tile(0).is_selected());
    EXPECT_EQ(closet->selected_racket->sprite, chosen.sprite);
    EXPECT_EQ(h.engine.prefs().get_int("selected_racket"), chosen.id);
    EXPECT_EQ(h.engine.prefs().get_int("selected_racket_gold"), 0);

    tap(*find("play"));
    // The match is not loaded at once, so the loop looks again after each frame, for at most 60
    // frames.
    for (int i = 0; i < 60 && !find_match(h.engine.scenes()); ++i)
        h.frames(1);
    ASSERT_NE(find_match(h.engine.scenes()), nullptr) << "the match was loaded";
    const Bob& bob = *find_match(h.engine.scenes())->bob;
    ASSERT_NE(bob.racket_in_use.racket, nullptr);
    EXPECT_EQ(bob.racket_in_use.racket->id, chosen.id);
    EXPECT_FALSE(bob.racket_in_use.golden_racket);
    ASSERT_NE(bob.racket, nullptr);
    h.frames(2);
    EXPECT_EQ(bob.racket->racket->sprite, chosen.sprite) << "the picture the player holds";
}

TEST_F(Closet_scene, HomeLeadsBackToTheMenu) {
    open();
    tap(*find("home"));
    // The tap only starts the fade; the menu is not loaded yet, so the closet and its fader can
    // still be read.
    EXPECT_EQ(closet->fader->new_scene_name, "menu");
    EXPECT_TRUE(closet->fader->is_fade_out);
}

}  // namespace
