/*
 * Plays the end of a match by hand and checks what the result screen shows, books and leads to.
 * match_over() sets the scores and enters the screen, which queues point parts in the chest window
 * and books them in Records; clicks and single frames then lead through the end window, an unlock
 * note and the count to the leave buttons or the video offer. Windows, Records and the ad counter
 * outlive a pass of a case loop, so loops put back what their checks depend on.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "progression/match_choice.h"
#include "match/result_fixture.h"
#include "progression/records.h"

namespace {

using Result = test::Result_fixture;
using Part = std::pair<int, int>;  // type, points

// Turns the queued lines back into (type, points) pairs, where the type is the line's index in
// score_board. Each queued pointer must come from score_board, since the search has no other end.
std::vector<Part> queued(const Chest_progress_window& window) {
    std::vector<Part> parts;
    for (const Chest_points_line* part : window.queue) {
        int type = 0;
        while (window.score_board[type] != part)
            ++type;
        parts.emplace_back(type, part->points);
    }
    return parts;
}

// Each row lists the expected parts in queue order. Type 0 is the score itself, type 1 a fifth of
// it on normal, type 2 two fifths on hard, and type 3 three times the margin over the old best: 60
// on hard against 40 gives 60, 24 and 20 * 3 = 60.
TEST_F(Result, EntryShowsTheScoresAndBooksThePartsOfTheMatch) {
    struct Case {
        const char* name;
        int difficulty, old_best, score;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"easy adds no bonus", 0, 80, 50, {{0, 50}}},
        {"new best on easy", 0, 0, 50, {{0, 50}, {3, 150}}},
        {"normal bonus is a fifth", 1, 500, 120, {{0, 120}, {1, 24}}},
        {"new best on hard", 2, 40, 60, {{0, 60}, {2, 24}, {3, 60}}},
        {"a bonus that rounds to nothing is left out", 1, 10, 2, {{0, 2}}},
        {"equalling the best is no highscore", 2, 30, 30, {{0, 30}, {2, 12}}},
        {"a score of nothing still counts its part", 2, 0, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->queue.clear();
        Records::new_chests.store(0);
        Records::chest_progress.store(0);
        // A start other than zero shows that the score is added to the counter and does not
        // replace it.
        Global_settings::ad_score_counter = 7;

        match_over(c.difficulty, c.old_best, c.score);

        EXPECT_EQ(queued(*window), c.parts);
        int sum = 0;
        for (const Part& part : c.parts)
            sum += part.second;
        EXPECT_EQ(window->points_for_double, sum);
        EXPECT_EQ(Records::new_chests.value, sum / 250);
        // A chest takes 250 points and the bar runs to 1000, so each point left over counts 4: the
        // 50 + 150 of the second row store 200 * 4 = 800 and no chest.
        EXPECT_EQ(Records::chest_progress.value, sum % 250 * 4);
        EXPECT_EQ(result->end_score->text, std::to_string(c.score));
        EXPECT_EQ(result->old_score->text, std::to_string(c.old_best));
        // The comparison is strict: 30 against an old best of 30 keeps the plain score labels.
        const bool best = c.old_best < c.score;
        EXPECT_EQ(shown(result->new_highscore_labels), best);
        EXPECT_EQ(shown(result->score_labels), !best);
        EXPECT_EQ(Global_settings::ad_score_counter, 7 + c.score);
    }
}

TEST_F(Result, TheChestWindowComesAfterTheEndWindowAndAnyUnlockNote) {
    struct Case {
        int new_unlock;
        bool normal_note, hard_note;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.new_unlock);
        // The previous pass ended with the end window dismissed and the chest window open, so all
        // three go back to their starting state.
        result->end_window->game_object().set_active(true);
        result->unlock_window->game_object().set_active(false);
        window_object->set_active(false);
        match_over(1, 100, 60, c.new_unlock);
        // Twenty frames without a click show that the end window waits for the player and does not
        // time out.
        step(20);
        EXPECT_FALSE(shown(window));

        click(result->end_window->button);
        ASSERT_TRUE(step_until([&] { return !shown(result->end_window); }));
        // One more update lets the screen open whatever follows the end window that has just gone.
        step();
        if (c.new_unlock == 0) {
            EXPECT_TRUE(shown(window));
            EXPECT_FALSE(shown(result->unlock_window));
            continue;
        }
        EXPECT_FALSE(shown(window));
        ASSERT_TRUE(shown(result->unlock_window));
        EXPECT_EQ(shown(result->normal_unlock), c.normal_note);
        EXPECT_EQ(shown(result->hard_unlock), c.hard_note);
        step(20);
        EXPECT_FALSE(shown(window));

        click(result->unlock_window->button);
        ASSERT_TRUE(step_until([&] { return shown(window); }));
        EXPECT_FALSE(shown(result->unlock_window));
    }
}

TEST_F(Result, TheCountStartsWhenTheChestWindowHasSlidIn) {
    match_over(0, 100, 40);
    click(result->end_window->button);
    ASSERT_TRUE(step_until([&] { return shown(window); }));
    EXPECT_FALSE(window->started);
    // The slide-in takes 5 + 11 frames.
    ASSERT_TRUE(step_until([&] { return window->started; }, 30));
    EXPECT_TRUE(window->button_window->slide_in->animation.finished());
    ASSERT_TRUE(step_until([&] { return buttons_shown(); }));
    // The flag covers only the running count: it is set after the slide-in and cleared again by
    // the time the leave buttons show.
    EXPECT_FALSE(window->started);
    EXPECT_EQ(label(0), "40");
}

TEST_F(Result, TheVideoIsOfferedForTwentyFivePointsAndAReadyVideo) {
    struct Case {
        int score;
        bool ready;
        bool offer;
    };
    // The first two cases sit on either side of the 25-point limit; the third has points enough
    // but no ready video. An easy match below the old best books only its score, so the score
    // equals the chest points.
    for (const Case& c : {Case{24, true, false}, Case{25, true, true}, Case{200, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.score << (c.ready ? " ready" : ""));
        window->queue.clear();
        result->end_window->game_object().set_active(true);
        window_object->set_active(false);
        window->reward->game_object().set_active(false);
        window->buttons->game_object().set_active(false);
        ads->ready.clear();
        if (c.ready) ads->ready.push_back("rewardedVideo");

        match_over(0, 1000, c.score);
        play_to_buttons();
        step(3);
        EXPECT_EQ(offer_shown(), c.offer);
        EXPECT_EQ(result->current_video_state, Result_screen::video_state::nothing);
    }
}

TEST_F(Result, AWatchedVideoCountsTheChestPointsASecondTime) {
    ads->ready.push_back("rewardedVideo");
    Records::chest_progress.store(800);  // 200 points in the bar
    match_over(2, 40, 60);               // 60 + 24 + 60 = 144 points
    // 200 + 144 = 344 points make one chest and leave 94 in the bar, stored as 94 * 4 = 376.
    EXPECT_EQ(Records::new_chests.value, 1);
    EXPECT_EQ(Records::chest_progress.value, 376);
    play_to_buttons();
    step();
    ASSERT_TRUE(offer_shown());
    EXPECT_EQ(window->chest_counter, 1);
    EXPECT_TRUE(marker->symbol->animation.finished());  // no blink before the video

    click(window->reward_button);
    EXPECT_EQ(result->current_video_state, Result_screen::video_state::started);
    EXPECT_TRUE(match->fader->show_reward);
    EXPECT_FALSE(match->fader->is_fade_out);
    EXPECT_FALSE(result->game_over_music->fade_in);
    ASSERT_TRUE(step_until([&] { return !ads->shown.empty(); }));
    EXPECT_EQ(ads->shown.back(), "rewardedVideo");
    // The fake service reports only through finish(), so the state has to hold at started for as
    // long as the video runs.
    step(5);
    EXPECT_EQ(result->current_video_state, Result_screen::video_state::started);

    ads->finish("rewardedVideo");
    step();
    EXPECT_EQ(result->current_video_state, Result_screen::video_state::watched);
    EXPECT_FALSE(offer_shown());
    EXPECT_FALSE(buttons_shown());
    EXPECT_TRUE(result->game_over_music->fade_in);
    // Nothing is booked before the screen has faded back in.
    EXPECT_EQ(Records::chest_progress.value, 376);

    ASSERT_TRUE(step_until([&] { return window->started; }, 30));
    EXPECT_EQ(window->points_for_double, 144);
    EXPECT_EQ(Records::new_chests.value, 1);
    EXPECT_EQ(Records::chest_progress.value, 952);  // 94 + 144 = 238 points, still no chest
    // A fresh store read from the same folder shows that the doubled points reached the disk and
    // not just memory.
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("chest_progress", -1), 952);

    ASSERT_TRUE(step_until([&] { return buttons_shown(); }));
    step(3);
    // The second count has a line of its own, index 4, which takes the whole sum of 144 at once
    // instead of its separate parts.
    EXPECT_EQ(label(4), "144");
    EXPECT_FALSE(offer_shown());
    EXPECT_EQ(result->current_video_state, Result_screen::video_state::nothing);
    EXPECT_FALSE(marker->symbol->animation.finished());  // the marker blinks now
    EXPECT_EQ(window->chest_counter, 1);
}

TEST_F(Result, AVideoFinishedWithoutAnOfferChangesNothing) {
    ads->ready.push_back("rewardedVideo");
    match_over(0, 1000, 100);
    play_to_buttons();
    step();
    const int progress = Records::chest_progress.value;
    // Raises the fader's finished flag without a click on the offer, so the state is still nothing
    // and the flag must not start a second count.
    match->fader->rewarded_ad_finished = true;
    step(30);
    EXPECT_EQ(result->current_video_state, Result_screen::video_state::nothing);
    EXPECT_TRUE(buttons_shown());
    EXPECT_TRUE(offer_shown());
    EXPECT_EQ(Records::chest_progress.value, progress);
    EXPECT_TRUE(window->queue.empty());
}

TEST_F(Result, LeavingDuringTheSecondCountDoesNotBookTheVideoAgain) {
    ads->ready.push_back("rewardedVideo");
    match_over(0, 1000, 100);
    play_to_buttons();
    step();
    click(window->reward_button);
    ASSERT_TRUE(step_until([&] { return !ads->shown.empty(); }));
    ads->finish("rewardedVideo");
    ASSERT_TRUE(step_until([&] { return window->started; }, 30));
    // Read once the second count has started, when the doubled points are already booked; leaving
    // must keep these values and not add another 100 points.
    const int chests = Records::new_chests.value;
    const int progress = Records::chest_progress.value;
    EXPECT_EQ(progress, 800);  // 100 + 100 points

    // The home button of the match leaves while the doubled points are being counted.
    match->fader->new_scene_name = "menu";
    match->leave_game();
    // Until the fade is over and the menu loads (the controller goes with its scene).
    for (int i = 0; i < 12; ++i) {
        h->frames(1, frame_seconds);
        // Stops before the next update, because result belongs to the scene that has just been
        // replaced.
        if (scene_name() != "test") break;
        result->do_update();
    }
    EXPECT_EQ(scene_name(), "menu");
    EXPECT_EQ(Records::new_chests.value, chests);
    EXPECT_EQ(Records::chest_progress.value, progress);
}

// Short keyframes keep each reveal well within the 30 frames run_until allows. They are set before
// woken_screen() wakes the screen.
TEST_F(Result, TheRevealShowsTheEndWindowAndANewBestGetsTheHighscoreShowFirst) {
    match->tuning.game_over_keyframes = {3};
    match->tuning.highscore_keyframes = {2, 2, 2};
    for (const bool best : {false, true}) {
        SCOPED_TRACE(best ? "new best" : "plain end");
        Result_screen& screen = woken_screen();
        Button_state& next = *screen.end_window->button;
        // The end window starts hidden and its button active, so the checks below see the screen
        // itself show the one and, on a new best, hide the other.
        screen.end_window->game_object().set_active(false);
        next.game_object().set_active(true);
        match->old_score_value = 20;
        match->score = best ? 30 : 10;
        screen.game_over();
        // Drives the woken copy; the fixture's step_until() would update result instead.
        const auto run_until = [&](auto done) {
            for (int i = 0; i < 30 && !done(); ++i) {
                h->frames(1, frame_seconds);
                screen.do_update();
            }
            return done();
        };
        ASSERT_TRUE(run_until([&] { return shown(screen.end_window); }));
        EXPECT_EQ(shown(&next), !best) << "continue waits for the show on a new best";
        if (!best) {
            // Here running out of frames is the expected outcome: the border must stay hidden for
            // all 30.
            EXPECT_FALSE(run_until([&] { return shown(screen.border); })) << "no show";
            continue;
        }
        EXPECT_FALSE(shown(screen.new_highscore));
        EXPECT_FALSE(shown(screen.end_score));
        ASSERT_TRUE(run_until([&] { return shown(screen.border); }));
        EXPECT_TRUE(shown(screen.new_highscore));
        EXPECT_TRUE(shown(screen.end_score));
        EXPECT_TRUE(shown(&next)) << "the show ends with the continue button";
    }
}

// Waking a screen with one part missing has to end the process with a message that names the part.
// The complete screen wakes first, which shows that the deaths come from the dropped part alone.
TEST_F(Result, APartTheBuilderLeftOutStopsTheScreenNamingIt) {
    woken_screen();  // every part given: it wakes

    const struct {
        const char* missing;
        void (*drop)(Result_screen&);
    } cases[] = {
        {"Result_screen::chest_window", [](Result_screen& r) { r.chest_window = nullptr; }},
        {"Result_screen::end_window->button",
         [](Result_screen& r) { r.end_window->button = nullptr; }},
        {"Result_screen::unlock_window->slide_in",
         [](Result_screen& r) { r.unlock_window->slide_in = nullptr; }},
        {"Result_screen::hard_unlock", [](Result_screen& r) { r.hard_unlock = nullptr; }},
        {"Result_screen::pling2", [](Result_screen& r) { r.pling2 = nullptr; }},
        {"Result_screen::highscore_effects \\(two\\)",
         [](Result_screen& r) { r.highscore_effects.pop_back(); }},
        {"Result_screen: the match's fader", [](Result_screen& r) { r.match->fader = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The death test runs its statement in a child process, so parts dropped from shared
        // objects, such as the end window's button or the match's fader, are still there for the
        // next case. The expected text is a regular expression, hence the escaped brackets around
        // "two".
        EXPECT_DEATH(woken_screen(c.drop), std::string("scene reference missing: ") + c.missing);
    }
}

// One leave button: replay selects the chest window's main button, otherwise its chest screen
// button, and scene is the scene that must load.
struct Leave_case {
    bool replay;
    const char* scene;
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Leave_case& c, std::ostream* out) {
    *out << c.scene;
}

class Result_leave : public test::Result_fixture, public testing::WithParamInterface<Leave_case> {};

TEST_P(Result_leave, TheLeaveButtonsGoThroughTheFader) {
    const Leave_case& c = GetParam();
    match_over(0, 1000, 30);
    play_to_buttons();
    step(2);
    // Set just before the click so that the check below proves leaving clears it.
    Match_choice::is_tutorial = true;
    click(c.replay ? window->button_window->button : window->chest_screen_button->button);
    EXPECT_EQ(match->fader->new_scene_name, c.scene);
    EXPECT_TRUE(match->fader->is_fade_out);
    EXPECT_FALSE(Match_choice::is_tutorial);
    // Input is off while the screen fades, so no further click can get in before the scene
    // changes.
    EXPECT_FALSE(h->engine.ui().event_system().enabled);
    // The fade (6 frames), then the save and the load in the frame after.
    int frames = 0;
    // The limit of 20 frames turns a load that never comes into a failed check instead of an
    // endless loop.
    while (scene_name() == "test" && frames < 20) {
        h->frames(1, frame_seconds);
        ++frames;
    }
    EXPECT_EQ(scene_name(), c.scene);
    EXPECT_GE(frames, 6);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Result_leave,
                         testing::Values(Leave_case{true, "game"}, Leave_case{false, "chest"}),
                         [](const auto& param_info) {
                             // Test names allow only letters, digits and underscores and must be
                             // unique within the suite; "game" and "chest" meet both rules.
                             return std::string(param_info.param.scene);
                         });

}  // namespace
