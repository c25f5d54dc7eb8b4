#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "progression/chest_screen_fixture.h"

namespace {

using Chest = test::Chest_screen_fixture;

glm::vec3 rgb(glm::vec4 c) {
    return glm::vec3(c);
}

TEST_F(Chest, WithNoChestLeftTheChestIsTintedTakesNoPressAndTheMarkerTellsOfUnseenRackets) {
    struct Case {
        const char* name;
        int racket_4;  // plain record of the racket with id 4
        bool marker;
    };
    const Case cases[] = {
        {"nothing unseen", 1000, false},
        {"racket 4 unlocked, not yet seen", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set_records({{c.racket_4, 0}}, 0);
        open_screen();

        EXPECT_EQ(screen->chests_number->text, "0");
        EXPECT_EQ(rgb(screen->chest_image->color), rgb(locked));
        EXPECT_FALSE(screen->chest->enabled());
        EXPECT_TRUE(screen->wiggle.finished()) << "a chest that cannot open does not rock";
        EXPECT_FALSE(screen->chest_lock->active_self()) << "rackets are still to be won";
        EXPECT_EQ(marker->new_rackets->active_self(), c.marker);

        const int saves = test::count_events(h->engine, "\"saved\"");
        tap_chest();
        frames(10);
        EXPECT_EQ(test::count_events(h->engine, "\"saved\""), saves);
        EXPECT_FALSE(screen->racket->game_object().active_self());
        for (std::size_t i = 1; i < ids.size(); ++i) {
            EXPECT_EQ(gold(i).value, 0);
            EXPECT_EQ(plain(i).value, i == 1 ? c.racket_4 : 0);
        }
    }
}

TEST_F(Chest, WhenEveryRacketIsCompleteTheLockShowsEvenWithChestsLeft) {
    set_records({{1000, 1000}, {7, 7}, {1000, 7}}, 3);
    open_screen();
    EXPECT_EQ(screen->chests_number->text, "3");
    ASSERT_TRUE(screen->possible_ids.has_value());
    EXPECT_TRUE(screen->possible_ids->empty());
    EXPECT_TRUE(screen->chest_lock->active_self());
    EXPECT_FALSE(screen->chest->enabled());
    EXPECT_EQ(rgb(screen->chest_image->color), rgb(locked));

    tap_chest();
    frames(10);
    EXPECT_EQ(Records::calculate_left_chests(), 3) << "no chest was used";
}

TEST_F(Chest, WithNothingToOpenOrShowTheLightGivesWayToANote) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> records;
        int left;
        const char* note;  // null: the light shows, no note
    };
    const Case cases[] = {
        {"a chest to open", {}, 1, nullptr},
        {"no chest left", {{7, 2}}, 0, "none left"},
        {"every racket complete", {{1000, 1000}, {7, 7}, {1000, 7}}, 3, "all won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set_records(c.records, c.left);
        open_screen();
        EXPECT_EQ(screen->glow->active_self(), c.note == nullptr);
        EXPECT_EQ(screen->empty_note->active_self(), c.note != nullptr);
        if (c.note) {
            EXPECT_EQ(screen->empty_note_text->text, c.note);
        }
    }

    // The last chest's racket stays on show in the light, so no note covers it.
    fresh();
    set_records({}, 1);
    open_screen();
    tap_chest();
    frames(120);
    ASSERT_FALSE(screen->chest->enabled());
    EXPECT_TRUE(screen->racket->game_object().active_self());
    EXPECT_TRUE(screen->glow->active_self());
    EXPECT_FALSE(screen->empty_note->active_self());
}

TEST_F(Chest, EveryPressUsesOneChestAndTheRacketWithIdZeroIsNeverDrawn) {
    // Three rackets take 3 x 8 openings to complete (one unlock, seven dots each); with a
    // few chests to spare the lock must show after exactly that many.
    constexpr int openings = 24;
    set_records({}, openings + 4);
    // The first racket (id 0) gets a plain value of its own that a draw would change.
    plain(0).store(Records::seen_number);
    open_screen();

    std::set<int> drawn;
    for (int press = 1; press <= openings; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(ready());
        tap_chest();
        ASSERT_NE(screen->current_racket.item, nullptr);
        drawn.insert(screen->current_racket.item->id);
        EXPECT_EQ(Records::calculate_left_chests(), openings + 4 - press);
        EXPECT_EQ(screen->chests_number->text, std::to_string(openings + 4 - press));
        EXPECT_EQ(plain(0).value, Records::seen_number);
        EXPECT_EQ(gold(0).value, 0);
        if (press < openings) {
            ASSERT_GT(run_until_ready(), 0);
        }
    }
    frames(100);
    EXPECT_EQ(drawn, (std::set<int>{4, 9, 12}));
    for (std::size_t i = 1; i < ids.size(); ++i) {
        EXPECT_EQ(plain(i).value, Records::gold_number);
        EXPECT_EQ(gold(i).value, Records::gold_number);
    }
    EXPECT_TRUE(screen->chest_lock->active_self());
    EXPECT_FALSE(screen->chest->enabled());
    EXPECT_EQ(screen->chests_number->text, "4");
}

TEST_F(Chest, TheDrawIsUniformAmongTheCandidates) {
    // Three owned rackets with no dots; many separate visits, one press each.
    std::vector<int> counts(ids.size(), 0);
    constexpr int visits = 300;
    for (int visit = 0; visit < visits; ++visit) {
        fresh();
        platform::Random::init_state(static_cast<std::uint32_t>(1000 + visit));
        set_records({{1000, 0}, {1000, 0}, {1000, 0}}, 1);
        open_screen();
        tap_chest();
        for (std::size_t i = 1; i < ids.size(); ++i)
            if (gold(i).value == 1) ++counts[i];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1] + counts[2] + counts[3], visits);
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_NEAR(counts[i], visits / 3, 30) << "racket " << ids[i];
}

TEST_F(Chest, EachKindOfDrawChangesItsRecordsAndPlaysItsPath) {
    struct Case {
        const char* name;
        int plain_before, gold_before;
        int plain_after, gold_after;
        bool dot_path, unlock_path;
        bool still_candidate;
        bool golden_at_end, locked_tint_at_end;
    };
    const Case cases[] = {
        {"a locked racket is unlocked", 0, 0, 7, 0, false, false, true, false, false},
        {"an owned racket earns its fourth dot", 1000, 3, 1000, 4, true, false, true, true, true},
        {"the seventh dot unlocks the gold racket", 1000, 6, 1000, 7, true, true, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Only the racket with id 4 can be drawn; the others are complete.
        set_records({{c.plain_before, c.gold_before}, {1000, 1000}, {1000, 1000}}, 2);
        open_screen();
        ASSERT_TRUE(ready());
        const int saves = test::count_events(h->engine, "\"saved\"");

        platform::Input::queue_touch_down(1, chest_spot());
        frames(1);
        // Decided, stored and saved in the frame of the press, before any animation shows it.
        EXPECT_EQ(plain(1).value, c.plain_after);
        EXPECT_EQ(gold(1).value, c.gold_after);
        EXPECT_EQ(test::count_events(h->engine, "\"saved\""), saves + 1);
        {
            platform::Pref_store on_disk(folder.path());
            EXPECT_EQ(on_disk.get_int("racket_4"), c.plain_after);
            EXPECT_EQ(on_disk.get_int("racket_4_gold"), c.gold_after);
        }
        EXPECT_EQ(screen->racket->rect.anchored_position, racket_start);
        EXPECT_EQ(screen->chests_number->text, "1");
        EXPECT_EQ(racket_image->sprite, items[1].sprite);
        EXPECT_EQ(screen->possible_ids->size(), c.still_candidate ? 1u : 0u);
        platform::Input::queue_touch_up(1);

        bool dot_ran = false, unlock_ran = false, hovered = false, back_early = false;
        int max_dots_shown = -1;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            dot_ran = dot_ran || !screen->gold_dot_animation.finished();
            unlock_ran = unlock_ran || !screen->gold_unlock_animation.finished();
            hovered = hovered || !screen->hover.finished();
            // The closed chest returns only once the racket's show is over.
            back_early = back_early || (screen->chest->game_object().active_self() &&
                                        (!screen->open_animation.finished() ||
                                         !screen->gold_dot_animation.finished() ||
                                         !screen->gold_unlock_animation.finished()));
            int shown = 0;
            for (platform::Image* dot : screen->gold_dots->gold_dots)
                if (dot->color == settings->gold_dot) ++shown;
            if (screen->unlock_parent->active_self())
                max_dots_shown = std::max(max_dots_shown, shown);
        }
        EXPECT_FALSE(back_early);
        EXPECT_EQ(dot_ran, c.dot_path);
        EXPECT_EQ(unlock_ran, c.unlock_path);
        EXPECT_EQ(hovered, !c.dot_path || c.unlock_path)
            << "the racket hovers unless a dot ends it";
        if (c.dot_path) {
            EXPECT_EQ(max_dots_shown, c.gold_after);
        }
        EXPECT_EQ(racket_image->sprite, c.golden_at_end ? items[1].golden : items[1].sprite);
        EXPECT_EQ(rgb(racket_image->color), c.locked_tint_at_end ? rgb(locked) : glm::vec3(1.0f));
        EXPECT_FLOAT_EQ(racket_image->color.w, 1.0f) << "faded back in";
        // The closed chest is back; the last chest leaves it tinted, with the lock when the
        // racket was the last one to complete.
        EXPECT_TRUE(screen->chest->game_object().active_self());
        EXPECT_FALSE(screen->chest_open->game_object().active_self());
        EXPECT_EQ(screen->chest_lock->active_self(), !c.still_candidate);
        EXPECT_EQ(screen->chest->enabled(), c.still_candidate);
        EXPECT_FALSE(screen->sparkle_racket->active_self());
    }
}

TEST_F(Chest, PressesDuringTheAnimationAreIgnored) {
    set_records({{0, 0}, {0, 0}, {0, 0}}, 5);
    open_screen();
    tap_chest();
    EXPECT_EQ(Records::calculate_left_chests(), 4);
    EXPECT_FALSE(screen->chest->game_object().active_self());
    // A tap in every frame pair until the chest is back.
    int taps = 0;
    while (!ready() && taps < 50) {
        tap_chest();
        ++taps;
        EXPECT_EQ(Records::calculate_left_chests(), 4) << "tap " << taps;
    }
    EXPECT_GE(taps, 4);
    ASSERT_TRUE(ready());
    EXPECT_FALSE(screen->wiggle.finished()) << "the chest rocks again";
    tap_chest();
    EXPECT_EQ(Records::calculate_left_chests(), 3);
}

TEST_F(Chest, DamagedRecordsNeitherDropAnUnfinishedRacketNorKeepAFinishedOne) {
    // Gold dots on a locked racket cannot come from play; a damaged save can hold them.
    struct Case {
        const char* name;
        int gold_before;
        bool candidate_after_unlock;
        int gold_at_end;
    };
    const Case cases[] = {
        // Unlocked by the first chest, its gold variant still lacks a dot: the second
        // chest gives it.
        {"six dots on a locked racket", 6, true, 7},
        // Unlocked by the first chest and so complete: a second draw would add a dot to a
        // seen gold variant and use a chest for nothing.
        {"a seen gold variant on a locked racket", 1000, false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Only the racket with id 4 can be drawn.
        set_records({{0, c.gold_before}, {1000, 1000}, {1000, 1000}}, 2);
        open_screen();
        tap_chest();
        EXPECT_EQ(plain(1).value, Records::gold_number);
        EXPECT_EQ(gold(1).value, c.gold_before);
        EXPECT_EQ(screen->possible_ids->size(), c.candidate_after_unlock ? 1u : 0u);
        run_until_ready(100);
        frames(60);
        tap_chest();
        frames(60);
        EXPECT_EQ(gold(1).value, c.gold_at_end);
        EXPECT_EQ(Records::calculate_left_chests(), c.candidate_after_unlock ? 0 : 1);
        EXPECT_TRUE(screen->chest_lock->active_self()) << "nothing is left to win";
    }
}

TEST_F(Chest, UiPositionsFollowTheLayoutThroughTurnedParents) {
    set_records({{0, 0}}, 1);
    open_screen();
    tap_chest();
    frames(12);  // the racket is turned and on its way
    screen->sparkle_racket->set_active(true);
    frames(1);
    h->engine.ui().layout();
    const glm::vec2 stage_centre = screen->ui_space->screen_rect.center();
    for (platform::Transform* t : {screen->racket, &screen->sparkle_racket->transform(),
                                   &screen->gold_dots->gold_dots[5]->transform()}) {
        SCOPED_TRACE(t->game_object().name);
        if (!t->game_object().active_in_hierarchy()) continue;
        const glm::vec2 laid_out = t->screen_rect.center() - stage_centre;
        const glm::vec2 computed = screen->ui_position(*t);
        EXPECT_NEAR(computed.x, laid_out.x, 0.05f);
        EXPECT_NEAR(computed.y, laid_out.y, 0.05f);
    }
    // The sparks follow the racket in the world (keeping their own depth); the sparkle
    // follows its point on the racket.
    const glm::vec2 world = screen->world_position(*screen->racket);
    EXPECT_NEAR(world.x, screen->ui_space_world.x + screen->ui_position(*screen->racket).x / 100.0f,
                1e-4f);
    const glm::vec3 sparks = screen->particles->transform().position();
    EXPECT_NEAR(sparks.x, world.x, 1e-3f);
    EXPECT_NEAR(sparks.y, world.y, 1e-3f);
    EXPECT_FLOAT_EQ(sparks.z, 3.0f);
    const glm::vec2 sparkle = screen->sparkle->transform().rect.anchored_position;
    const glm::vec2 point = screen->ui_position(screen->sparkle_racket->transform());
    EXPECT_NEAR(sparkle.x, point.x, 0.05f);
    EXPECT_NEAR(sparkle.y, point.y, 0.05f);
}

}  // namespace
