/*
 * Drives the closet screen through a fixture: the tests lay out a catalogue of racket ids, store
 * any ownership and selection records they need, and only then open the closet, which builds its
 * tiles from that state. Each racket gives two neighbouring tiles, plain at 2k and gold at 2k + 1
 * for catalogue position k. Belt positions count tiles, so one arrow press moves by 2. Results are
 * read back from the tiles, the static Records, the preference store and Match_choice, and a test
 * that opens the closet again leaves it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "progression/match_choice.h"
#include "platform/pref_store.h"
#include "progression/closet_fixture.h"

namespace {

using Closet_test = test::Closet_fixture;

// The gaps make id and catalogue position differ, so mixing them up shows: position 2 holds id 5,
// and position 3 holds id 8.
constexpr int six_ids[] = {0, 3, 5, 8, 11, 12};

TEST_F(Closet_test, CountsOwnedTilesAndScrollsOneRacketPerArrowPress) {
    catalogue({std::begin(six_ids), std::end(six_ids)});
    record(2).store(Records::seen_number);
    record(4).store(Records::seen_number);
    open();

    ASSERT_EQ(closet->racket_uis.size(), 12u);
    // Two records were stored as owned, and the plain racket of id 0 is owned without being stored
    // here, which makes 3. The total counts tiles, not rackets: 6 * 2 = 12.
    EXPECT_EQ(closet->numbers->text, "3 / 12");
    for (int i = 0; i < 12; ++i) {
        // Integer division pairs the tiles: 6 and 7 both give position 3, id 8, and the odd one of
        // the two is gold.
        EXPECT_EQ(tile(i).item, &items[static_cast<std::size_t>(i / 2)]) << "tile " << i;
        EXPECT_EQ(tile(i).is_gold, i % 2 == 1) << "tile " << i;
        EXPECT_EQ(tile(i).id, six_ids[i / 2]) << "tile " << i;
    }

    struct Step {
        int position;
        bool left;
        bool right;
    };
    // Four tiles are in view at once, so with twelve the last position is 12 - 4 = 8, where the
    // right arrow stops being usable. The first step checks the state on opening and presses
    // nothing.
    const Step steps[] = {
        {0, false, true}, {2, true, true}, {4, true, true}, {6, true, true}, {8, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        if (s.position > 0) press(*closet->arrow_right->button);
        EXPECT_EQ(closet->belt_position, s.position);
        EXPECT_EQ(arrow_usable(*closet->arrow_left), s.left);
        EXPECT_EQ(arrow_usable(*closet->arrow_right), s.right);
    }
    // The belt springs to its place and settles there.
    h->frames(120);
    // The position changes with the press but the belt's rect follows over several frames, hence
    // the wait. Each position is one spacing to the left, so position 8 rests at -8 * spacing.
    EXPECT_NEAR(closet->belt->rect.anchored_position.x, -spacing * 8, 0.5f);

    press(*closet->arrow_left->button);
    EXPECT_EQ(closet->belt_position, 6);
    EXPECT_TRUE(arrow_usable(*closet->arrow_right));
}

TEST_F(Closet_test, TilesShowWhatTheirRecordHolds) {
    struct Case {
        const char* what;
        int k;  // catalogue position (id 0 at position 0)
        bool gold;
        int value;
        bool lock, owned, fresh, dots;
    };
    // The stored value alone decides the state: in these cases 0 to 6 is locked, 7 is owned and
    // new, and 1000 is owned and already seen. A locked gold tile shows its dots even at 0, except
    // for the gold of id 0, which shows none although it holds 4.
    const Case cases[] = {
        {"locked plain", 1, false, 0, true, false, false, false},
        {"gold with no dots", 1, true, 0, true, false, false, true},
        {"gold with 3 dots", 2, true, 3, true, false, false, true},
        {"gold with 6 dots", 3, true, 6, true, false, false, true},
        {"plain new from a chest", 4, false, 7, false, true, true, false},
        {"gold new", 4, true, 7, false, true, true, false},
        {"plain seen", 5, false, 1000, false, true, false, false},
        {"gold of id 0, collecting", 0, true, 4, true, false, false, false},
    };
    catalogue({std::begin(six_ids), std::end(six_ids)});
    for (const Case& c : cases)
        record(c.k, c.gold).store(c.value);
    open();

    // Opening the closet rewrites new records as seen, so the expectations come from the case
    // table and not from the records.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Catalogue position 4 in gold, for example, is tile 2 * 4 + 1 = 9.
        const Closet_racket& t = tile(2 * c.k + (c.gold ? 1 : 0));
        const Racket_item& item = items[static_cast<std::size_t>(c.k)];
        EXPECT_EQ(t.racket->sprite, c.gold ? item.golden : item.sprite);
        EXPECT_EQ(t.racket->color, c.lock ? locked_tint : glm::vec4(1.0f));
        EXPECT_EQ(shown(t.lock_mark), c.lock);
        EXPECT_EQ(shown(t.select_empty), c.owned);
        EXPECT_EQ(shown(t.unlock), c.fresh);
        EXPECT_EQ(shown(&t.gold_dots->game_object()), c.dots);
        EXPECT_TRUE(t.game_object().active_self());
        if (!c.dots) continue;
        // The dots fill from the front: a value of 3 colours dots 0 to 2 and leaves 3 to 6 empty.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(t.gold_dots->gold_dots[static_cast<std::size_t>(i)]->color,
                      i < c.value ? gold_dot : empty_dot)
                << "dot " << i;
    }
}

TEST_F(Closet_test, NewMarkersShowForOneVisitOnly) {
    catalogue({std::begin(six_ids), std::end(six_ids)});
    // Position 1 plain is tile 2 with key racket_3, and position 3 gold is tile 7 with key
    // racket_8_gold: keys are built from the id, not from the position.
    record(1).store(Records::gold_number);
    record(3, true).store(Records::gold_number);
    open();
    EXPECT_TRUE(shown(tile(2).unlock));
    EXPECT_TRUE(shown(tile(7).unlock));
    // Stored as seen at once, not when the closet is left.
    EXPECT_EQ(record(1).value, Records::seen_number);
    EXPECT_EQ(record(3, true).value, Records::seen_number);
    EXPECT_EQ(prefs().get_int("racket_3"), Records::seen_number);
    EXPECT_EQ(prefs().get_int("racket_8_gold"), Records::seen_number);

    leave();
    open();
    // The second opening finds the seen value, so no marker shows, while the tiles stay owned and
    // the count stays at 3.
    for (std::size_t i = 0; i < closet->racket_uis.size(); ++i)
        EXPECT_FALSE(shown(closet->racket_uis[i]->unlock)) << "tile " << i;
    EXPECT_TRUE(shown(tile(2).select_empty));
    EXPECT_EQ(closet->numbers->text, "3 / 12");
}

TEST_F(Closet_test, TheRecordedRacketIsTheSelectedTile) {
    struct Case {
        int id;
        int gold;
        int selected_tile;  // -1: none
    };
    // Id 8 is at position 3, so its plain tile is 6 and its gold one 7. Id 42 is not in the
    // catalogue and must select nothing, not fall back to some tile.
    const Case cases[] = {{0, 0, 0}, {8, 1, 7}, {8, 0, 6}, {5, 2, 5}, {42, 0, -1}};
    catalogue({std::begin(six_ids), std::end(six_ids)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Records::selected_racket.store(c.id);
        Records::selected_racket_gold.store(c.gold);
        open();
        int frames = 0;
        // Counting over all the tiles also catches a second frame left on a tile other than the
        // expected one.
        for (std::size_t i = 0; i < closet->racket_uis.size(); ++i)
            if (closet->racket_uis[i]->is_selected()) ++frames;
        if (c.selected_tile < 0) {
            EXPECT_EQ(frames, 0);
            EXPECT_EQ(closet->selected_racket_ui, nullptr);
            EXPECT_FALSE(closet->selected_racket->enabled()) << "no picture, no plain block";
        } else {
            EXPECT_EQ(frames, 1);
            EXPECT_EQ(closet->selected_racket_ui, &tile(c.selected_tile));
            EXPECT_TRUE(tile(c.selected_tile).is_selected());
            EXPECT_EQ(closet->selected_racket->sprite, tile(c.selected_tile).racket->sprite);
            EXPECT_TRUE(closet->selected_racket->enabled());
        }
        leave();
    }
}

TEST_F(Closet_test, PressingAnOwnedTileSelectsItForTheNextMatch) {
    catalogue({std::begin(six_ids), std::end(six_ids)});
    record(1, true).store(Records::seen_number);  // gold of id 3 owned
    record(2).store(Records::seen_number);        // id 5 owned
    open();
    ASSERT_TRUE(tile(0).is_selected());

    // The selected tile and locked tiles ignore presses.
    for (const int locked : {0, 1, 2}) {
        SCOPED_TRACE(locked);
        press(*tile(locked).button);
        EXPECT_EQ(closet->selected_racket_ui, &tile(0));
        EXPECT_FALSE(belt_sound_playing());
        // An ignored press must not write the match choice either, so the pointer is still null at
        // this stage.
        EXPECT_EQ(Match_choice::racket_in_use.racket, nullptr) << "nothing was chosen";
    }
    EXPECT_FALSE(tile(1).is_selected());
    EXPECT_FALSE(tile(2).is_selected());

    // Tile 3 is the gold of position 1. The 3 stored below is that racket's id and only happens to
    // equal the tile number; tile 4, which stores id 5, tells the two apart.
    press(*tile(3).button);
    EXPECT_TRUE(tile(3).is_selected());
    EXPECT_FALSE(tile(0).is_selected());
    EXPECT_EQ(closet->selected_racket_ui, &tile(3));
    EXPECT_EQ(closet->selected_racket->sprite, items[1].golden);
    EXPECT_EQ(Records::selected_racket.value, 3);
    EXPECT_EQ(Records::selected_racket_gold.value, 1);
    EXPECT_EQ(prefs().get_int("selected_racket"), 3);
    EXPECT_EQ(prefs().get_int("selected_racket_gold"), 1);
    EXPECT_EQ(Match_choice::racket_in_use.racket, &items[1]);
    EXPECT_TRUE(Match_choice::racket_in_use.golden_racket);
    EXPECT_TRUE(belt_sound_playing());

    // Tile 4 (id 5, plain) is out of view until the belt moves one racket on.
    press(*tile(4).button);
    // Id 5 is owned, so being out of view is the only thing that can hold this press back.
    EXPECT_TRUE(tile(3).is_selected()) << "a tile out of view takes no presses";
    press(*closet->arrow_right->button);
    press(*tile(4).button);
    EXPECT_TRUE(tile(4).is_selected());
    EXPECT_FALSE(tile(3).is_selected());
    EXPECT_EQ(Records::selected_racket.value, 5);
    EXPECT_EQ(Records::selected_racket_gold.value, 0);
    EXPECT_EQ(Match_choice::racket_in_use.racket, &items[2]);
    EXPECT_FALSE(Match_choice::racket_in_use.golden_racket);
}

TEST_F(Closet_test, TilesOutOfViewFadeAwayAndLetPressesThrough) {
    catalogue({std::begin(six_ids), std::end(six_ids)});
    open();
    // Both parts matter: a tile that is invisible but still blocks raycasts would swallow presses
    // meant for whatever lies beneath it.
    auto in_view = [&](int i) {
        return tile(i).group->alpha > 0.99f && tile(i).group->blocks_raycasts;
    };
    auto gone = [&](int i) {
        return tile(i).group->alpha == 0.0f && !tile(i).group->blocks_raycasts;
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(i < 4 ? in_view(i) : gone(i)) << "tile " << i;

    // The next racket fades in as it slides into view, the first one out.
    press(*closet->arrow_right->button);
    bool partly = false;
    float last = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        h->frames(1);
        const float alpha = tile(4).group->alpha;
        // The alpha may pause but never drop, and the partly flag proves that the tile passes
        // through middle values and does not jump from 0 to 1.
        EXPECT_GE(alpha, last) << "frame " << frame;
        partly = partly || (alpha > 0.05f && alpha < 0.95f);
        last = alpha;
    }
    EXPECT_TRUE(partly);
    // One press moves the belt to position 2, so tiles 2 to 5 are in view.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(i >= 2 && i < 6 ? in_view(i) : gone(i)) << "tile " << i;
}

TEST_F(Closet_test, HomeAndPlayLeaveThroughTheFader) {
    const std::pair<const char*, const char*> cases[] = {{"home", "menu"}, {"play", "game"}};
    catalogue({0, 1});
    for (const auto& [button, scene] : cases) {
        SCOPED_TRACE(button);
        open();
        // The opening fade is over before the press, so the fade-out seen afterwards comes from
        // the button.
        h->frames(10);  // faded in
        EXPECT_FALSE(fader->is_fade_out);
        press(std::string(button) == "home" ? *closet->home : *closet->play);
        EXPECT_EQ(fader->new_scene_name, scene);
        EXPECT_TRUE(fader->is_fade_out);
        EXPECT_FALSE(fader->show_reward);
        leave();
    }
}

// One racket makes two tiles, fewer than the four in view. The last position must then be 0 and
// not 2 - 4 = -2, which keeps both arrows unusable and the belt at rest.
TEST_F(Closet_test, ACatalogueOfOneRacketLooksOnlyAtTheTilesThere) {
    catalogue({0});
    record(0, true).store(Records::seen_number);
    open();
    ASSERT_EQ(closet->racket_uis.size(), 2u);
    EXPECT_EQ(closet->numbers->text, "2 / 2");
    EXPECT_FALSE(arrow_usable(*closet->arrow_left));
    EXPECT_FALSE(arrow_usable(*closet->arrow_right));
    EXPECT_EQ(closet->last_position(), 0);

    press(*tile(1).button);
    EXPECT_TRUE(tile(1).is_selected());
    EXPECT_EQ(Records::selected_racket_gold.value, 1);
    h->frames(30);
    EXPECT_NEAR(closet->belt->rect.anchored_position.x, 0.0f, 1e-3f);
}

TEST_F(Closet_test, TheFirstFramesKeepTheBackgroundDimmed) {
    catalogue({std::begin(six_ids), std::end(six_ids)});
    open();
    // With start and end equal, the background keeps one dimness through the opening fade while
    // only the overlay value runs from 0 to 1.
    EXPECT_FLOAT_EQ(fader->start, fader->background_value);
    EXPECT_FLOAT_EQ(fader->end, fader->background_value);
    EXPECT_FLOAT_EQ(fader->start_overlay, 0.0f);
    EXPECT_FLOAT_EQ(fader->end_overlay, 1.0f);
}

}  // namespace
