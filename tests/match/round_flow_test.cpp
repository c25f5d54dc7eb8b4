#include "match_fixture.h"

namespace match_test {
namespace {

using Round_flow = Match_fixture;

TEST_F(Round_flow, ANormalMatchOpensWithTheFigureAppearingThenTheBannerThenPlay) {
    build_displays();
    start_match();
    frames(1);
    EXPECT_EQ(glo->state_machine.last_state, &glo->start_round_state);
    EXPECT_FALSE(glo->appear_animation.finished()) << "the figure appears first";
    EXPECT_TRUE(glo->start_animation.finished());
    ASSERT_TRUE(run_until(glo->play_state));
    EXPECT_EQ(glo->half_balls, 16) << "the banner granted the round's reserve";
    EXPECT_FALSE(glo->ball_timer.elapsed()) << "the serve is scheduled";
}

TEST_F(Round_flow, AGuidedMatchStartsInTheTutorialStart) {
    Glo::is_tutorial = true;
    start_match();
    frames(1);
    EXPECT_EQ(glo->state_machine.last_state, &glo->start_state);
    EXPECT_FALSE(glo->appear_animation.finished());
}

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
        glo->round = c.round;
        glo->score = c.score;
        EXPECT_EQ(glo->is_round_end(), c.ends);
    }
    start_match();
    ASSERT_TRUE(run_until(glo->play_state));
    glo->round = 2;
    glo->score = 49;
    frames(3);
    EXPECT_TRUE(glo->end_round_animation.finished()) << "49 points in round 2 play on";
    glo->score = 50;
    frames(1);
    EXPECT_FALSE(glo->end_round_animation.finished()) << "50 points end round 2";
    EXPECT_TRUE(glo->spawn_timer.elapsed()) << "spawning stops with the round";
}

TEST_F(Round_flow, TheRoundAdvancesInTheFrameTheEndSequenceFinishesAndSpawnsNothingThen) {
    build_ghost_prefabs();
    start_match();
    ASSERT_TRUE(run_until(glo->play_state));
    glo->score = 25;
    frames(1);
    ASSERT_FALSE(glo->end_round_animation.finished());
    // Make a spawn due in the advance frame: one frame before the end sequence's last
    // segment runs out, a one-frame spawn timer is started, so both elapse together.
    bool spawn_due = false;
    int advance_frame = -1;
    for (int i = 1; i <= 200 && advance_frame < 0; ++i) {
        const Timer& t = glo->end_round_animation.timer;
        if (glo->end_round_animation.current_segment == 3 && t.duration - t.time() == 2) {
            glo->spawn_timer.start(1);
            spawn_due = true;
        }
        const std::size_t ghosts = glo->ghost_list.size();
        frames(1);
        if (glo->round != 1) {
            advance_frame = i;
            EXPECT_TRUE(glo->spawn_timer.elapsed_this_frame()) << "a spawn was due";
            EXPECT_EQ(glo->ghost_list.size(), ghosts) << "no ghost in the advance frame";
        }
    }
    ASSERT_TRUE(spawn_due);
    ASSERT_GT(advance_frame, 0) << "the round advanced";
    EXPECT_EQ(glo->round, 2);
    EXPECT_EQ(glo->state_machine.state, &glo->start_round_state);
    frames(1);
    EXPECT_EQ(glo->state_machine.last_state, &glo->start_round_state);
}

/// Where in the round flow the last half ball is lost.
enum class Loss_moment { round_start, play, round_end };

class Game_over : public Match_fixture, public ::testing::WithParamInterface<Loss_moment> {};

TEST_P(Game_over, LosingTheWholeReserveEndsTheMatchAndTheRoundNeverAdvances) {
    start_match();
    if (GetParam() == Loss_moment::round_start) {
        frames(2);
        ASSERT_EQ(glo->state_machine.last_state, &glo->start_round_state);
    } else {
        ASSERT_TRUE(run_until(glo->play_state));
    }
    if (GetParam() == Loss_moment::round_end) {
        glo->score = 25;
        frames(2);
        ASSERT_FALSE(glo->end_round_animation.finished());
    }
    glo->substract_balls(glo->half_balls);
    frames(1);
    EXPECT_EQ(glo->state_machine.last_state, &glo->game_over_state);
    frames(120);
    EXPECT_EQ(glo->state_machine.last_state, &glo->game_over_state) << "no way out";
    EXPECT_EQ(glo->round, 1) << "the round does not advance after game over";
}

INSTANTIATE_TEST_SUITE_P(Anywhere, Game_over,
                         ::testing::Values(Loss_moment::round_start, Loss_moment::play,
                                           Loss_moment::round_end));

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
    ASSERT_GT(moved, 0.0f);
    glo->do_pause();
    const int segment = glo->appear_animation.current_segment;
    const bool finished = glo->appear_animation.finished();
    frames(10);
    EXPECT_FLOAT_EQ(o.transform().position().x, moved) << "no physics step while paused";
    EXPECT_EQ(glo->appear_animation.current_segment, segment) << "scaled sequences stand still";
    EXPECT_EQ(glo->appear_animation.finished(), finished);
    glo->undo_pause();
    frames(1);
    EXPECT_GT(o.transform().position().x, moved);
}

TEST_F(Round_flow, LeavingTheMatchClearsTheGuidedFlag) {
    Glo::is_tutorial = true;
    start_match();
    frames(1);
    glo->leave_game();
    EXPECT_FALSE(Glo::is_tutorial);
}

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
        Data::reset_for_tests();
        Data::unlock.store(c.unlock_before);
        Glo::difficulty_index = c.difficulty;
        glo->new_unlock = 0;
        glo->old_score_value = 30;
        glo->score = 40;
        glo->round = c.round;
        glo->process_data();
        glo->process_data();
        EXPECT_EQ(Data::unlock.value, c.unlock_after);
        EXPECT_EQ(glo->new_unlock, c.new_unlock);
        EXPECT_EQ(Data::new_unlock.value, c.new_unlock > 0 ? 1 : 0);
        EXPECT_EQ(Data::high_scores[static_cast<std::size_t>(c.difficulty)].value, 40);
    }
}

}  // namespace
}  // namespace match_test
