/*
 * Checks what wall hits and lost balls cost: the marks shown, the ball's colour, the reserve
 * counted in half balls, and the icons that show it. Strikes brings a match into play, and its
 * tests then call add_wall_hit, substract_balls or grant_round_reserve directly, stepping frames
 * just where a timer or animation has to run. A lost ball takes two halves, which go on fading in
 * the display after they have left the reserve. The last test does without a match and feeds the
 * icon row its numbers by hand.
 */
#include "match/tutorial.h"
#include "progression/match_choice.h"
#include "match_fixture.h"

namespace match_test {
namespace {

// Starts each test in play with a full reserve, a ball and the displays built, so a call on the
// match shows its effect on marks and colour at once.
class Strikes : public Match_fixture {
protected:
    Strikes() {
        build_displays();
        build_ball();
        start_match();
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(run_until(match->play_state));
    }

    // Indices of the marks shown, in rising order, so a test can check which marks are lit and not
    // just how many.
    std::vector<int> active_marks() const {
        std::vector<int> marks;
        for (std::size_t i = 0; i < match->x_display.size(); ++i)
            if (match->x_display[i]->game_object().active_self())
                marks.push_back(static_cast<int>(i));
        return marks;
    }
    glm::vec4 ball_color() const { return ball->renderer->color; }
};

// The colour index follows the hit count up to 3. The fourth hit takes a whole ball, 16 to 14
// halves, and sets marks, count and colour back to the start in the same call.
TEST_F(Strikes, ThreeWarningsThenTheFourthWallHitLosesTheBall) {
    struct Step {
        std::vector<int> marks;
        int color;
        int half_balls;
    };
    const Step steps[] = {{{0}, 1, 16}, {{0, 1}, 2, 16}, {{0, 1, 2}, 3, 16}, {{}, 0, 14}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("wall hit " + std::to_string(i + 1));
        match->add_wall_hit();
        EXPECT_EQ(active_marks(), steps[i].marks);
        EXPECT_EQ(ball_color(),
                  match->tuning.ball_colors[static_cast<std::size_t>(steps[i].color)]);
        EXPECT_EQ(match->half_balls, steps[i].half_balls);
    }
    EXPECT_EQ(match->wall_hits, 0);
    EXPECT_TRUE(match->minus_full->game_object().active_self());
    EXPECT_FALSE(ball->ball_container->game_object().active_self()) << "the lost ball is hidden";
    EXPECT_EQ(match->fading_balls, 2);
    // The third mark keeps colour 3 from the third hit, although the ball itself is back at colour
    // 0.
    EXPECT_EQ(match->x_display[2]->image->color, match->tuning.ball_colors[3])
        << "marks take the ball's colour";
    // The new ball is served 50 frames later.
    frames(49);
    EXPECT_FALSE(match->ball_timer.elapsed());
    frames(1);
    EXPECT_TRUE(match->ball_timer.elapsed_this_frame());
}

TEST_F(Strikes, DoubledStrikesAllowSixAndColourByPairs) {
    // Switched on after the match has started, and it still raises the limit from three strikes to
    // six.
    settings.double_x = true;
    EXPECT_EQ(match->max_x(), 6);
    // Two hits share a colour, so the index is half the hits rounded up: hit 3 gives 2, hit 5
    // gives 3.
    const int colors[] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("wall hit " + std::to_string(i + 1));
        match->add_wall_hit();
        EXPECT_EQ(match->calculate_ball_color_index(), colors[i]);
        EXPECT_EQ(ball_color(), match->tuning.ball_colors[static_cast<std::size_t>(colors[i])]);
        EXPECT_EQ(static_cast<int>(active_marks().size()), i + 1);
    }
    EXPECT_EQ(match->half_balls, 16);
    match->add_wall_hit();
    EXPECT_EQ(match->half_balls, 14) << "the seventh loses the ball";
    EXPECT_TRUE(active_marks().empty());
}

TEST_F(Strikes, AResetBetweenWallHitsPopsTheMarksOutAndWhitensTheBall) {
    match->add_wall_hit();
    match->add_wall_hit();
    match->reset_wall_hits();
    EXPECT_EQ(match->wall_hits, 0);
    EXPECT_EQ(ball_color(), match->tuning.ball_colors[0]);
    // Count and colour are reset at once, but the marks need a few frames to pop out, so they are
    // checked only after these.
    frames(4);
    EXPECT_TRUE(active_marks().empty()) << "the marks popped out";
    match->add_wall_hit();
    EXPECT_EQ(active_marks(), std::vector<int>{0}) << "counting starts again";
}

TEST_F(Strikes, TheFirstWallHitOfAGuidedMatchPausesAndPreviewsTheNextMarks) {
    // Set once play has been reached; set before the start, it would have led the match into the
    // tutorial's opening state instead.
    Match_choice::is_tutorial = true;
    Tutorial& tutorial = h.scene->create("tutorial").add<Tutorial>();
    tutorial.match = match;
    match->tutorial = &tutorial;
    // The step from which the first wall hit moves the tutorial on to its explanation.
    tutorial.step = Tutorial::Step::ball_hit;
    match->add_wall_hit();
    EXPECT_EQ(tutorial.step, Tutorial::Step::wall_hit_explained);
    EXPECT_TRUE(match->paused);
    // One hit lights three marks: the first is real, the other two show what is still to come.
    EXPECT_EQ(active_marks(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(match->x_display[1]->image->color.w, 0.4f) << "a faint preview";
    match->add_wall_hit();
    EXPECT_EQ(tutorial.step, Tutorial::Step::wall_hit_explained) << "only once";
}

// Each time the round appears in the list, four halves come off the maximum. Round 3 in {3, 6}
// gives 16 - 4 = 12, and listed twice in {3, 3} it gives 16 - 8 = 8. A round not in the list
// leaves the maximum as it was.
TEST_F(Strikes, TheRoundStartReserveShrinksAtTheListedRounds) {
    struct Case {
        std::vector<int> change_rounds;
        int round;
        int max_before;
        int expected;
    };
    const Case cases[] = {
        {{3, 6}, 2, 16, 16}, {{3, 6}, 3, 16, 12}, {{3, 3}, 3, 16, 8}, {{}, 4, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        match->current_difficulty.balls_change_rounds = c.change_rounds;
        match->round = c.round;
        match->max_half_balls = c.max_before;
        // A nearly empty reserve shows that the grant replaces what is left with the maximum and
        // does not add to it.
        match->half_balls = 3;
        match->grant_round_reserve();
        EXPECT_EQ(match->max_half_balls, c.expected);
        EXPECT_EQ(match->half_balls, c.expected);
    }
}

TEST_F(Strikes, HurtsWithinARoundAreRestoredByTheNextRound) {
    match->current_difficulty.balls_change_rounds = {2};
    match->substract_balls(1);
    match->substract_balls(1);
    EXPECT_EQ(match->half_balls, 14);
    EXPECT_EQ(match->fading_balls, 2);
    match->round = 2;
    match->grant_round_reserve();
    // The cut is taken from the maximum of 16, which the two hurts did not touch. Taken from the
    // 14 halves left, it would give 10.
    EXPECT_EQ(match->half_balls, 12);
}

TEST_F(Strikes, TheBannerNamesTheRoundAndTheWholeBalls) {
    Game_object& window = h.scene->create("round_window");
    Message_window& message_window = window.add<Message_window>();
    message_window.text = &h.scene->create("label", &window.transform()).add<platform::Text>();
    match->round_window = &message_window;
    match->round = 3;
    // An odd number of halves: 13 / 2 is cut to 6, so the banner does not count the spare half.
    // The empty change list keeps the 13 from shrinking first.
    match->max_half_balls = 13;
    match->current_difficulty.balls_change_rounds = {};
    match->grant_round_reserve();
    EXPECT_EQ(message_window.text->text, "Round 3\r\n6 balls");
}

TEST_F(Strikes, ASecondLossDuringTheBlinkAddsUpAndRestartsIt) {
    match->substract_balls(1);
    // Far enough to leave the blink's first segment, so that the return to segment 0 below can be
    // seen.
    frames(10);
    EXPECT_EQ(match->ball_display->animation.current_segment, 1);
    match->substract_balls(2);
    EXPECT_EQ(match->fading_balls, 3);
    EXPECT_EQ(match->ball_display->animation.current_segment, 0);
    // Counted from the second loss, which put the blink back to its beginning.
    frames(7 * 7 + 1);
    EXPECT_EQ(match->fading_balls, 0) << "the blink's end clears the fading halves";
}

// Icon i stands for two halves, numbers 2i + 1 and 2i + 2. The half image follows the first and
// the full image the second, each opaque when held, at the given level when fading and not visible
// otherwise. With 3 held and 1 fading, icon 1 stands for halves 3 and 4, so its half is opaque and
// its full image blinks.
TEST(Ball_display, IconsShowHeldHalvesFadingHalvesAndNothingBeyond) {
    test::Harness h;
    platform::Scene_manager::Build_scope scope(h.engine.scenes());
    Ball_reserve_display& display = h.scene->create("display").add<Ball_reserve_display>();
    // Four icons have room for eight halves, more than any case uses, so the last one shows what
    // an unused icon looks like.
    for (int i = 0; i < 4; ++i) {
        Ball_reserve_icon& one = h.scene->create("icon").add<Ball_reserve_icon>();
        one.half = &h.scene->create("half").add<platform::Image>();
        one.full = &h.scene->create("full").add<platform::Image>();
        display.ball_display.push_back(&one);
    }
    struct Icon {
        bool full_shown;
        float full_alpha;
        float half_alpha;
    };
    struct Case {
        int held;
        int fading;
        float level;
        std::array<Icon, 4> icons;
    };
    const Case cases[] = {
        // Five held: two whole balls, the third shows only its half.
        {5, 0, 0.5f, {{{true, 1, 1}, {true, 1, 1}, {false, 0, 1}, {false, 0, 0}}}},
        // Four held, two fading at 0.5: the third icon blinks whole.
        {4, 2, 0.5f, {{{true, 1, 1}, {true, 1, 1}, {true, 0.5f, 0.5f}, {false, 0, 0}}}},
        // Three held, one fading: the second icon's other half blinks.
        {3, 1, 0.25f, {{{true, 1, 1}, {true, 0.25f, 1}, {false, 0, 0}, {false, 0, 0}}}},
        // None held, one fading: a half blinks.
        {0, 1, 0.75f, {{{false, 0, 0.75f}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.fading) + " fading");
        display.set_ball_display(c.held, c.fading, c.level);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("icon " + std::to_string(i));
            const Ball_reserve_icon& one = *display.ball_display[i];
            EXPECT_EQ(one.full->game_object().active_self(), c.icons[i].full_shown);
            // The alpha of a hidden full image does not matter and is not compared. The half image
            // has no such check: it disappears by alpha 0.
            if (c.icons[i].full_shown) {
                EXPECT_FLOAT_EQ(one.full->color.w, c.icons[i].full_alpha);
            }
            EXPECT_FLOAT_EQ(one.half->color.w, c.icons[i].half_alpha);
        }
    }
}

}  // namespace
}  // namespace match_test
