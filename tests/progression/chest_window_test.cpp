/*
 * Checks how the chest progress window turns a match's points into chests and how it then plays
 * the count on screen. The two halves are separate: store_calculation books and saves the final
 * result at once, while do_start and the frame updates only animate it. A bar is 250 points and
 * progress is stored in thousandths of a bar, so one point is worth 4 thousandths. The early tests
 * cover booking, rounding, rows and the bar; the later ones step frames and check when parts
 * appear, chests pop and the window finishes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pref_store.h"
#include "progression/chest_window_fixture.h"
#include "progression/records.h"

namespace {

using Chest_window = test::Chest_window_fixture;

// One booking example. Earned and new progress follow from progress + 4 * points: 800 + 4 * 144 =
// 1376 gives one chest and leaves 376.
struct Booking_case {
    const char* name;
    int progress;  // stored thousandths before the match
    std::vector<int> parts;
    int earned;
    int new_progress;
    float points_before;  // the stored progress in bar points: 250 for a full bar
    float bar_before;     // bar pixels shown before the count, 500 for a full bar (0 when
                          // a full bar rounds away)
};

TEST_F(Chest_window, BooksPointsIntoChestsAndThousandthsAndSaves) {
    const Booking_case cases[] = {
        {"score and normal bonus cross one bar", 800, {120, 24}, 1, 376, 200.0f, 400.0f},
        {"a quarter point short of a bar", 999, {1}, 1, 3, 249.75f, 0.0f},
        {"nothing scored", 0, {0}, 0, 0, 0.0f, 0.0f},
        {"more than two bars at once", 0, {600}, 2, 400, 0.0f, 0.0f},
        {"exactly one bar", 4, {249}, 1, 0, 1.0f, 2.0f},
        {"below a bar", 400, {60, 24, 60}, 0, 976, 100.0f, 200.0f},
    };
    for (const Booking_case& c : cases) {
        SCOPED_TRACE(c.name);
        Records::new_chests.store(5);
        Records::chest_progress.store(c.progress);
        // Booking leaves the parts in the queue for the count to use, so each case has to empty it
        // or the previous points would be added again.
        window->queue.clear();
        int type = 0;
        int sum = 0;
        for (int points : c.parts) {
            window->add_chest_points_line(type++, static_cast<float>(points));
            sum += points;
        }

        window->store_calculation();

        // Holds the plain sum of the match's points, without the progress stored before it: 144 in
        // the first case, not 344.
        EXPECT_EQ(window->points_for_double, sum);
        EXPECT_EQ(Records::new_chests.value, 5 + c.earned);
        EXPECT_EQ(Records::chest_progress.value, c.new_progress);
        EXPECT_FLOAT_EQ(window->current_points, c.points_before);
        // The bar shows the state before the match. For 999 that is 249.75 points, which rounds to
        // a full 250 and is therefore drawn as an empty bar.
        EXPECT_FLOAT_EQ(bar_width(), c.bar_before);
        // Saved to disk before anything is counted: leaving now loses nothing.
        platform::Pref_store on_disk(folder.path());
        EXPECT_EQ(on_disk.get_int("new_chests", -1), 5 + c.earned);
        EXPECT_EQ(on_disk.get_int("chest_progress", -1), c.new_progress);
    }
}

TEST_F(Chest_window, DamagedProgressNeverBooksChestsThatWereNotEarned) {
    // The stored thousandths are kept within 0..999 before the match's 10 points (40
    // thousandths) are added: 999 + 40 books one chest and keeps 39, 0 + 40 keeps 40.
    struct Case {
        int stored;
        int chests;
        int progress;
    };
    // Without the limit, 5000 + 40 would book five chests in place of one, and -300 + 40 would
    // leave a negative progress.
    for (const Case& c : {Case{5000, 3, 39}, Case{-300, 2, 40}}) {
        SCOPED_TRACE(c.stored);
        Records::new_chests.store(2);
        Records::chest_progress.store(c.stored);
        window->queue.clear();
        queue({{0, 10}});
        window->store_calculation();
        EXPECT_EQ(Records::new_chests.value, c.chests);
        EXPECT_EQ(Records::chest_progress.value, c.progress);
    }
}

TEST_F(Chest_window, PartsAreRoundedHalvesToEvenAndZeroChecked) {
    struct Case {
        float points;
        bool check_zero;
        bool queued;
        int stored;
    };
    // Halves go to the even neighbour: 0.5 becomes 0, while 1.5 and 2.5 both become 2. The zero
    // check looks at the rounded value and also drops negative ones; without it, 0 and -3 are
    // queued as they are.
    const Case cases[] = {
        {0.4f, true, false, 0},   {0.4f, false, true, 0},  {0.5f, true, false, 0},
        {1.5f, true, true, 2},    {2.5f, false, true, 2},  {-3.0f, true, false, 0},
        {-3.0f, false, true, -3}, {24.0f, true, true, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.check_zero ? " checked" : ""));
        window->queue.clear();
        window->add_chest_points_line(1, c.points, c.check_zero);
        // Must stop the test on a mismatch, because the next check reads queue[0].
        ASSERT_EQ(window->queue.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(window->queue[0]->points, c.stored);
        }
    }
    window->queue.clear();
    // Types run from 0 to part_count - 1. One past the end and -1 are both ignored, leaving the
    // queue empty.
    window->add_chest_points_line(Chest_progress_window::part_count, 10.0f);
    window->add_chest_points_line(-1, 10.0f);
    EXPECT_TRUE(window->queue.empty());
}

TEST_F(Chest_window, QueuedPartsTakeTheRowsFromTheTopWithoutGaps) {
    window->first_row_y = 100.0f;
    window->row_step = 20.0f;
    // No difficulty bonus (an easy match): the highscore part sits right under the score.
    window->add_chest_points_line(Chest_progress_window::score_line, 30.0f);
    window->add_chest_points_line(Chest_progress_window::normal_bonus_line, 0.0f, true);
    window->add_chest_points_line(Chest_progress_window::highscore_line, 90.0f);
    // The normal bonus of 0 was dropped by its zero check and used up no row, so the highscore
    // part gets 100 - 20 = 80 and not 60.
    ASSERT_EQ(window->queue.size(), 2u);
    EXPECT_FLOAT_EQ(window->queue[0]->transform().rect.anchored_position.y, 100.0f);
    EXPECT_FLOAT_EQ(window->queue[1]->transform().rect.anchored_position.y, 80.0f);
}

TEST_F(Chest_window, APartAddedAfterTheFirstCountTakesTheNextRow) {
    window->first_row_y = 100.0f;
    window->row_step = 20.0f;
    queue({{Chest_progress_window::score_line, 30}, {Chest_progress_window::normal_bonus_line, 6}});
    window->store_calculation();
    window->do_start();
    ASSERT_GT(count_to_end(), 0);
    // With the queue empty again, its length cannot tell the next free row; two rows stay taken
    // and the new part belongs in the third, 100 - 2 * 20 = 60.
    ASSERT_TRUE(window->queue.empty());
    // The watched video's part comes after the first count emptied the queue.
    window->add_chest_points_line(Chest_progress_window::video_line, 36.0f);
    EXPECT_FLOAT_EQ(window->score_board[Chest_progress_window::video_line]
                        ->transform()
                        .rect.anchored_position.y,
                    60.0f)
        << "under the score (100) and the bonus (80), not over the score";
}

TEST_F(Chest_window, BarWidthAndPitchFollowThePoints) {
    window->pitch_change = 0.25f;
    struct Case {
        float points;
        bool round;
        float width;
        float pitch;
    };
    // Width is points / 250 * 500 and is not capped, so 300 points give 600 pixels. Pitch runs
    // from 1 - 0.25 to 1 + 0.25 and stops at a full bar. The round flag does not round the width:
    // it empties the bar if the points round to 250, so 249.75 gives 0 but 249.25 keeps 498.5.
    const Case cases[] = {
        {0.0f, false, 0.0f, 0.75f},         {125.0f, false, 250.0f, 1.0f},
        {250.0f, false, full_width, 1.25f}, {250.0f, true, 0.0f, 1.25f},
        {249.75f, true, 0.0f, 1.2495f},     {249.25f, true, 498.5f, 1.2485f},
        {300.0f, false, 600.0f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.round ? " rounded" : ""));
        window->set_points_to_bar(c.points, c.round);
        EXPECT_FLOAT_EQ(bar_width(), c.width);
        EXPECT_NEAR(bar_pitch(), c.pitch, 1e-5f);
        EXPECT_FLOAT_EQ(window->bar_fill->rect.size_delta.y, 40.0f);
    }
    // The fill effect follows the bar's end in x and y and keeps its own depth.
    const glm::vec3 effect = window->fill_bar_effect->transform().position();
    EXPECT_FLOAT_EQ(effect.x, 3.0f);
    EXPECT_FLOAT_EQ(effect.y, -2.0f);
    EXPECT_FLOAT_EQ(effect.z, 5.0f);
}

TEST_F(Chest_window, CountsEachPartAfterItsWaitAndPopsOneChestPerBarCrossed) {
    // 800 thousandths are 200 points, so the bar is 50 points short of its end when the count
    // begins.
    Records::chest_progress.store(800);
    queue({{0, 120}, {1, 24}});
    window->store_calculation();
    window->do_start();
    EXPECT_TRUE(window->started);
    EXPECT_FALSE(window->finished());

    // The first wait segment brings the part in with an empty label; the end of the second
    // starts its count, and the first step (250 / 60 points a tick, two ticks a frame)
    // is taken in that same frame.
    count_frames(wait_frames);
    EXPECT_TRUE(part_shown(0));
    EXPECT_FALSE(part_shown(1));
    EXPECT_EQ(label(0), "");
    EXPECT_FLOAT_EQ(window->current_points, 200.0f);
    count_frames(wait_frames);
    // The label shows whole points: the first frame adds 2 * 250 / 60 = 8.33, shown as 8.
    EXPECT_EQ(label(0), "8");
    EXPECT_TRUE(window->bar->audio->is_playing());
    EXPECT_NEAR(window->current_points, 208.3333f, 1e-3f) << "200 and a frame's 250 / 30";

    // The bar crosses its end 50 points in, five frames later.
    int frames_to_chest = 0;
    // The cap of 100 keeps a window that pops no chest from hanging the test.
    while (window->chest_counter == 0 && frames_to_chest < 100) {
        count_frames(1);
        ++frames_to_chest;
    }
    // 50 points at 8.33 a frame take six frames, and the first was already run above.
    EXPECT_EQ(frames_to_chest, 5);
    EXPECT_TRUE(window->chest_image->game_object().active_self());

    const int rest = count_to_end();
    ASSERT_GT(rest, 0);
    EXPECT_EQ(window->chest_counter, 1);
    EXPECT_EQ(label(0), "120");
    EXPECT_EQ(label(1), "24");
    EXPECT_TRUE(part_shown(1));
    // current_points is not reset when a bar is crossed: 200 + 120 + 24 = 344. Only the drawn
    // width wraps, to 344 - 250 = 94 points.
    EXPECT_FLOAT_EQ(window->current_points, 344.0f);
    EXPECT_NEAR(bar_width(), 188.0f, 1e-3f) << "94 of the 250 points of the 500-pixel bar";
    EXPECT_TRUE(window->new_chest_counter->game_object().active_self());
    EXPECT_EQ(window->new_chest_counter_number->text, "1");
    // Counting is only shown: the records were booked up front and stay as they were.
    EXPECT_EQ(Records::chest_progress.value, 376);
    EXPECT_EQ(Records::new_chests.value, 1);
}

TEST_F(Chest_window, ABigPartPopsAChestForEveryBarItCrosses) {
    struct Case {
        int progress;
        int points;
        int chests;
    };
    // The stored progress counts towards the first bar: 800 is 200 points, and 200 + 600 = 800
    // crosses 250, 500 and 750. 249 stays one point short, while exactly 250 already pops a chest.
    for (const Case& c : {Case{0, 600, 2}, Case{800, 600, 3}, Case{0, 249, 0}, Case{0, 250, 1}}) {
        SCOPED_TRACE(testing::Message() << c.progress << " + " << c.points);
        window->chest_counter = 0;
        Records::chest_progress.store(c.progress);
        queue({{0, c.points}});
        window->store_calculation();
        window->do_start();
        ASSERT_GT(count_to_end(), 0);
        EXPECT_EQ(window->chest_counter, c.chests);
        // Finishing leaves the flag set, so the loop clears it as the match controller would
        // before the next case starts.
        window->started = false;
    }
}

TEST_F(Chest_window, AZeroPartShowsZeroAndEndsInItsFirstCountingFrame) {
    queue({{0, 0}});
    window->store_calculation();
    window->do_start();
    // Three of the four wait frames: the part is still queued until the fourth begins and ends its
    // count.
    count_frames(2 * wait_frames - 1);
    EXPECT_EQ(window->queue.size(), 1u);
    count_frames(1);
    EXPECT_TRUE(window->queue.empty());
    EXPECT_EQ(label(0), "0");
    EXPECT_EQ(window->chest_counter, 0);
}

TEST_F(Chest_window, FinishesOnlyAfterTheClosingPause) {
    // 5 points are less than one frame's 8.33, so the part is done in the frame that starts its
    // count and the pause begins there.
    queue({{0, 5}});
    window->store_calculation();
    window->do_start();
    count_frames(2 * wait_frames);
    ASSERT_TRUE(window->queue.empty());
    // Nine frames of pause after the last part.
    for (int i = 0; i < 8; ++i) {
        count_frames(1);
        EXPECT_FALSE(window->finished()) << "frame " << i;
    }
    count_frames(1);
    EXPECT_TRUE(window->finished());
    EXPECT_TRUE(window->started);  // cleared by the match controller, not here
}

TEST_F(Chest_window, NothingIsCountedBeforeTheStart) {
    queue({{0, 100}});
    window->store_calculation();
    // Far more than the four frames a wait takes, so a count running without do_start would show.
    count_frames(30);
    EXPECT_EQ(window->queue.size(), 1u);
    EXPECT_FALSE(part_shown(0));
    EXPECT_FLOAT_EQ(window->current_points, 0.0f);
}

TEST_F(Chest_window, AStartWithNothingQueuedFinishesQuietly) {
    // Neither parts nor a booking come first; the window must still reach finished, since a -1
    // from count_to_end fails the test.
    window->do_start();
    ASSERT_GT(count_to_end(), 0);
    EXPECT_EQ(window->chest_counter, 0);
    for (int type = 0; type < Chest_progress_window::part_count; ++type)
        EXPECT_FALSE(part_shown(type));
}

}  // namespace
