/*
 * Steps a match frame by frame through its rounds and checks which state runs, how the banner,
 * play, the round's end and game over follow one another, and what a finished match records. The
 * tests drive the fixture's match with start_match, frames and run_until, then read
 * state_machine.last_state as the state that ran in the last frame and state_machine.state as the
 * one that runs next. Score, round and half_balls are often written straight into the match, so a
 * test reaches a point of the flow without playing up to it.
 */
#include "progression/match_choice.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using Round_flow = Match_fixture;

TEST_F(Round_flow, ANormalMatchOpensWithTheFigureAppearingThenTheBannerThenPlay) {
    build_displays();
    start_match();
    frames(1);
    EXPECT_EQ(match->state_machine.last_state, &match->start_round_state);
    EXPECT_FALSE(match->appear_animation.finished()) << "the figure appears first";
    // finished() also holds for a sequence that has not been started, so this says the banner is
    // still waiting, not that it is over.
    EXPECT_TRUE(match->start_animation.finished());
    ASSERT_TRUE(run_until(match->play_state));
    // The reserve is counted in half balls: 16 halves are eight whole balls.
    EXPECT_EQ(match->half_balls, 16) << "the banner granted the round's reserve";
    EXPECT_FALSE(match->ball_timer.elapsed()) << "the serve is scheduled";
}

// Each row removes one part from a complete match and expects waking the match to abort with that
// part's name. A new required part needs a row here with the exact text of its message.
TEST_F(Round_flow, APartTheBuilderLeftOutStopsTheMatchAtSetUpNamingIt) {
    // The name is matched as a regular expression, so literal parentheses in it have to be
    // escaped.
    const struct {
        const char* missing;
        void (*drop)(Match&);
    } cases[] = {
        {"Match::fader", [](Match& m) { m.fader = nullptr; }},
        {"Match::pause_window->window->slide_in",
         [](Match& m) { m.pause_window->window->slide_in = nullptr; }},
        {"Match::input", [](Match& m) { m.input = nullptr; }},
        {"Match::tutorial", [](Match& m) { m.tutorial = nullptr; }},
        {"Match::round_window->text", [](Match& m) { m.round_window->text = nullptr; }},
        {"Match::x_display \\(an entry\\)", [](Match& m) { m.x_display[3] = nullptr; }},
        {"Match::ball_display", [](Match& m) { m.ball_display = nullptr; }},
        {"Match::reward_sound->audio", [](Match& m) { m.reward_sound->audio = nullptr; }},
        {"Match::fps_display", [](Match& m) { m.fps_display = nullptr; }},
        {"Match::ball", [](Match& m) { m.ball = nullptr; }},
        {"Ball::body", [](Match& m) { m.ball->body = nullptr; }},
        {"Ball::ball_container", [](Match& m) { m.ball->ball_container = nullptr; }},
        {"Match::ball_trail", [](Match& m) { m.ball_trail = nullptr; }},
        {"Match::bob", [](Match& m) { m.bob = nullptr; }},
        {"Match::bob->shadow_sprite", [](Match& m) { m.bob->shadow_sprite = nullptr; }},
        {"Match::bob->character->middle", [](Match& m) { m.bob->character->middle = nullptr; }},
        {"Match::power_up", [](Match& m) { m.power_up = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The death test runs its block in a separate process. The parts given and dropped there
        // never reach this process, so each row starts from the same match. The drop has to come
        // before set_active(true), because waking is what triggers the check.
        EXPECT_DEATH(
            {
                test::give_match_parts(*h.scene, *match);
                c.drop(*match);
                match->game_object().set_active(true);
            },
            std::string("scene reference missing: ") + c.missing);
    }
}

TEST_F(Round_flow, AGuidedMatchStartsInTheTutorialStart) {
    // The flag has to be set before the match starts, since it decides whether the first frame
    // runs start_state or start_round_state.
    Match_choice::is_tutorial = true;
    start_match();
    frames(1);
    EXPECT_EQ(match->state_machine.last_state, &match->start_state);
    EXPECT_FALSE(match->appear_animation.finished());
}

// The score runs on across rounds, so round n ends at 25 × n points. The row with 80 points in
// round 3 lies above its mark of 75 and shows that passing the mark ends the round too, not just
// meeting it.
TEST_F(Round_flow, TheRoundEndsAtTwentyFivePointsTimesTheRound) {
    struct Case {
        int round;
        int score;
        bool ends;
    };
    const Case cases[] = {
        {1, 24, false}, {1, 25, true}, {2, 49, false}, {2, 50, true}, {3, 80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.round) + "/" + std::to_string(c.score));
        match->round = c.round;
        match->score = c.score;
        EXPECT_EQ(match->is_round_end(), c.ends);
    }
    start_match();
    ASSERT_TRUE(run_until(match->play_state));
    // Set after play is reached, so the table's last values, round 3 and score 80, play no part in
    // what follows.
    match->round = 2;
    match->score = 49;
    frames(3);
    // A true finished() here means the end sequence was not started in those three frames.
    EXPECT_TRUE(match->end_round_animation.finished()) << "49 points in round 2 play on";
    match->score = 50;
    frames(1);
    EXPECT_FALSE(match->end_round_animation.finished()) << "50 points end round 2";
    EXPECT_TRUE(match->spawn_timer.elapsed()) << "spawning stops with the round";
}

TEST_F(Round_flow, TheRoundAdvancesInTheFrameTheEndSequenceFinishesAndSpawnsNothingThen) {
    build_ghost_prefabs();
    start_match();
    ASSERT_TRUE(run_until(match->play_state));
    match->score = 25;
    frames(1);
    ASSERT_FALSE(match->end_round_animation.finished());
    // Make a spawn due in the advance frame: one frame before the end sequence's last
    // segment runs out, a one-frame spawn timer is started, so both elapse together.
    bool spawn_due = false;
    // Stays at -1 until the round changes, which also ends the loop; the cap of 200 frames keeps a
    // round that never advances from hanging the test.
    int advance_frame = -1;
    for (int i = 1; i <= 200 && advance_frame < 0; ++i) {
        const Timer& t = match->end_round_animation.timer;
        // The segment is checked as well as the time left, because an earlier segment can also
        // have two frames to go.
        if (match->end_round_animation.current_segment == 3 && t.duration - t.time() == 2) {
            match->spawn_timer.start(1);
            spawn_due = true;
        }
        // Counted before the frame, so a ghost spawned in the advance frame would show as a
        // difference.
        const std::size_t ghosts = match->ghost_list.size();
        frames(1);
        if (match->round != 1) {
            advance_frame = i;
            // Without a spawn due in this very frame, the unchanged ghost count would prove
            // nothing.
            EXPECT_TRUE(match->spawn_timer.elapsed_this_frame()) << "a spawn was due";
            EXPECT_EQ(match->ghost_list.size(), ghosts) << "no ghost in the advance frame";
        }
    }
    ASSERT_TRUE(spawn_due);
    ASSERT_GT(advance_frame, 0) << "the round advanced";
    EXPECT_EQ(match->round, 2);
    // The next state is already chosen in the advance frame, but last_state names it only after
    // one more frame has run it.
    EXPECT_EQ(match->state_machine.state, &match->start_round_state);
    frames(1);
    EXPECT_EQ(match->state_machine.last_state, &match->start_round_state);
}

/// Where in the round flow the last half ball is lost.
enum class Loss_moment { round_start, play, round_end };

// GoogleTest finds this overload through the enum's namespace and uses it in PrintToString. The
// text ends up in the test names, so it must differ for each value and hold only letters, digits
// and underscores.
void PrintTo(Loss_moment moment, std::ostream* out) {
    *out << (moment == Loss_moment::round_start ? "round_start"
             : moment == Loss_moment::play      ? "play"
                                                : "round_end");
}

class Game_over : public Match_fixture, public ::testing::WithParamInterface<Loss_moment> {};

TEST_P(Game_over, LosingTheWholeReserveEndsTheMatchAndTheRoundNeverAdvances) {
    start_match();
    if (GetParam() == Loss_moment::round_start) {
        // Stays inside the banner state, before play has begun.
        frames(2);
        ASSERT_EQ(match->state_machine.last_state, &match->start_round_state);
    } else {
        ASSERT_TRUE(run_until(match->play_state));
    }
    if (GetParam() == Loss_moment::round_end) {
        // 25 points end round 1, so the loss falls while the end sequence is running.
        match->score = 25;
        frames(2);
        ASSERT_FALSE(match->end_round_animation.finished());
    }
    // Takes the reserve to zero in one step, whatever is left at this moment.
    match->substract_balls(match->half_balls);
    frames(1);
    EXPECT_EQ(match->state_machine.last_state, &match->game_over_state);
    // A long wait lets a late transition show itself. It matters most for round_end, where the
    // sequence that would advance the round had already begun before the loss.
    frames(120);
    EXPECT_EQ(match->state_machine.last_state, &match->game_over_state) << "no way out";
    EXPECT_EQ(match->round, 1) << "the round does not advance after game over";
}

INSTANTIATE_TEST_SUITE_P(Anywhere, Game_over,
                         ::testing::Values(Loss_moment::round_start, Loss_moment::play,
                                           Loss_moment::round_end),
                         [](const auto& param_info) {
                             // Names each run after its moment instead of a bare index, for
                             // example Anywhere/Game_over.<test>/round_end.
                             return ::testing::PrintToString(param_info.param);
                         });

TEST_F(Round_flow, WhileFrozenThePhysicsStandsButTheRoundFlowRuns) {
    start_match();
    frames(1);
    // A free body moving right shows whether the world was stepped.
    Game_object& o = h.scene->create("body");
    auto& body = o.add<platform::Rigid_body>();
    o.add<platform::Circle_collider>().set_radius(0.1f);
    body.set_velocity({6.0f, 0.0f});
    frames(1);
    const float moved = o.transform().position().x;
    // Shows that the body does move while the match runs; otherwise standing still under the pause
    // would mean nothing.
    ASSERT_GT(moved, 0.0f);
    match->do_pause();
    const int segment = match->appear_animation.current_segment;
    const bool finished = match->appear_animation.finished();
    frames(10);
    EXPECT_FLOAT_EQ(o.transform().position().x, moved) << "no physics step while paused";
    EXPECT_EQ(match->appear_animation.current_segment, segment) << "scaled sequences stand still";
    EXPECT_EQ(match->appear_animation.finished(), finished);
    match->undo_pause();
    frames(1);
    EXPECT_GT(o.transform().position().x, moved);
}

// The flag is static and outlives the match. If leaving did not clear it, the next match would
// open in the tutorial as well.
TEST_F(Round_flow, LeavingTheMatchClearsTheGuidedFlag) {
    Match_choice::is_tutorial = true;
    start_match();
    frames(1);
    match->leave_game();
    EXPECT_FALSE(Match_choice::is_tutorial);
}

// Reaching round 5 raises the unlock to the difficulty plus one, but never lowers it: difficulty 0
// with 2 already unlocked stays at 2. Difficulty 2 in round 9 unlocks nothing further, and round 4
// is one short.
TEST_F(Round_flow, ReachingRoundFiveUnlocksTheNextDifficultyOnceAndABetterScoreIsKept) {
    struct Case {
        int difficulty;
        int round;
        int unlock_before;
        int unlock_after;
        int new_unlock;
    };
    const Case cases[] = {{0, 5, 0, 1, 1}, {0, 4, 0, 0, 0}, {1, 5, 1, 2, 2},
                          {1, 6, 2, 2, 0}, {2, 9, 2, 2, 0}, {0, 5, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " round " + std::to_string(c.round));
        // Records are static, so without this reset a case would inherit the unlock and high
        // scores of the one before.
        Records::reset_for_tests();
        Records::unlock.store(c.unlock_before);
        Match_choice::difficulty_index = c.difficulty;
        match->new_unlock = 0;
        match->old_score_value = 30;
        match->score = 40;
        match->round = c.round;
        // Run twice on purpose. The second run finds the unlock already raised, and new_unlock
        // must still keep the value from the first.
        match->process_data();
        match->process_data();
        EXPECT_EQ(Records::unlock.value, c.unlock_after);
        EXPECT_EQ(match->new_unlock, c.new_unlock);
        // The match holds the number of the new difficulty, the record just a 0 or 1 flag:
        // difficulty 1 in round 5 gives 2 in the match and 1 here.
        EXPECT_EQ(Records::new_unlock.value, c.new_unlock > 0 ? 1 : 0);
        EXPECT_EQ(Records::high_scores[static_cast<std::size_t>(c.difficulty)].value, 40);
    }
}

}  // namespace
}  // namespace match_test
