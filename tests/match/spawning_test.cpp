/*
 * Checks when ghosts spawn, which kind comes, and how many may be live at once. The Spawning
 * fixture skips the opening and enters play by hand with a spawn time of 10 frames, so spawns fall
 * on known frames. Tests set the chances and limits on the match, step it with spawns_over and
 * read the kinds that came. Chances are pushed to extremes such as 2 or 10, so that a draw has a
 * fixed outcome and no test hangs on luck.
 */
#include "match_fixture.h"

namespace match_test {
namespace {

/// Play with ghosts: the round's play state is entered by hand; the first spawn is due in
/// the next frame.
class Spawning : public Match_fixture {
protected:
    Spawning() {
        build_ghost_prefabs();
        // Set before the match starts, so the first spawns already use the short time.
        match->tuning.spawner_time = 10;
        start_match();
        frames(1);
        // The opening is stopped and the state replaced by hand, so the tests need not wait for
        // the figure and the banner.
        match->appear_animation.stop();
        match->state_machine.state = &match->play_state;
        frames(1);
    }

    /// Frames of play, each returning the kind spawned in it (-1 for none).
    std::vector<int> spawns_over(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            // A new ghost is appended at the end of the list, so growth over one frame means
            // back() is the one just spawned.
            const std::size_t before = match->ghost_list.size();
            frames(1);
            out.push_back(match->ghost_list.size() > before ? match->ghost_list.back()->type : -1);
        }
        return out;
    }

    // Turns the per-frame kinds into frame numbers counted from 1, leaving out the frames without
    // a spawn.
    static std::vector<int> frames_with_spawn(const std::vector<int>& spawns) {
        std::vector<int> at;
        for (std::size_t i = 0; i < spawns.size(); ++i)
            if (spawns[i] >= 0) at.push_back(static_cast<int>(i) + 1);
        return at;
    }
};

TEST_F(Spawning, TheFirstGhostComesAFrameIntoPlayThenOneEverySpawnerTimeUpToSix) {
    // Eighty frames leave room for spawns at 61 and 71 as well. That they do not come shows the
    // limit of six live ghosts.
    const std::vector<int> spawns = spawns_over(80);
    EXPECT_EQ(frames_with_spawn(spawns), (std::vector<int>{1, 11, 21, 31, 41, 51}));
    EXPECT_EQ(match->ghost_list.size(), 6u);
}

TEST_F(Spawning, BeforeStartLazyOnlyNormalOrEasyGhostsCome) {
    match->current_difficulty.start_lazy = 5;
    // Start and end chance are equal, so the nasty chance does not drift over the round, and the
    // nasty limit of 5 is too high to interfere.
    match->current_difficulty.nasty_prob_start = match->current_difficulty.nasty_prob_end = 1.0f;
    match->current_difficulty.max_nasty = 5;
    match->current_ramp_chance = match->round_ramp_chance = 10.0f;  // a nasty draw always succeeds
    const std::vector<int> spawns = spawns_over(60);
    std::vector<int> kinds;
    for (int k : spawns)
        if (k >= 0) kinds.push_back(k);
    ASSERT_EQ(kinds.size(), 6u);
    // The first five ghosts fall on counts 0 to 4, below start_lazy; the sixth is the first at
    // count 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(kinds[static_cast<std::size_t>(i)] == 0 ||
                    kinds[static_cast<std::size_t>(i)] == 3)
            << "spawn " << i;
    EXPECT_EQ(kinds[5], Ghost::nasty_type) << "from the count start_lazy on nasty ghosts come";
}

TEST_F(Spawning, AtTheNastyLimitASuccessfulDrawGivesAnotherKindAndTheRampRises) {
    match->current_difficulty.start_lazy = 0;
    match->current_difficulty.max_nasty = 2;
    match->current_ramp_chance = 2.0f;
    match->round_ramp_chance = 0.3f;
    match->tuning.ramp_value = 0.5f;
    spawns_over(1);
    ASSERT_EQ(live_kinds(), std::vector<int>{Ghost::nasty_type});
    // Each spawn shifts the ramp, so it is put back to 2 before the next draw. The last reset is
    // also the starting value for the sum at the end.
    match->current_ramp_chance = 2.0f;
    spawns_over(10);
    ASSERT_EQ(live_kinds(), (std::vector<int>{1, 1}));
    match->current_ramp_chance = 2.0f;
    spawns_over(10);
    const int third = match->ghost_list.back()->type;
    EXPECT_TRUE(third == 0 || third == 3) << "a third nasty ghost is over the limit";
    // A non-nasty spawn raises the ramp by its start chance times the step: 2 + 0.3 × 0.5
    // (a nasty one would lower it by 0.7 × 0.5, to 1.65).
    EXPECT_FLOAT_EQ(match->current_ramp_chance, 2.15f)
        << "the nasty ramp counts it as a non-nasty spawn";
}

TEST_F(Spawning, TheBigGhostComesAtCountTwentyAndNothingAfterIt) {
    struct Case {
        int score;
        int expected;  // kind spawned, -1 for none
    };
    // The count restarts with each round: 45 points are 45 % 25 = 20 into round 2, so the big
    // ghost comes again.
    const Case cases[] = {{19, 0}, {20, Ghost::big_type}, {21, -1}, {45, Ghost::big_type}};
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        match->current_difficulty.start_lazy = 0;
        match->current_difficulty.max_nasty = 0;
        match->current_blue_ramp_chance = 2.0f;  // always normal rather than easy
        match->score = c.score;
        // Keeps the round in step with the score. Left at round 1, a score of 45 would already be
        // past that round's end.
        match->round = c.score / Match::round_score + 1;
        match->spawn_timer.start(1);
        const std::vector<int> spawns = spawns_over(1);
        EXPECT_EQ(spawns[0], c.expected);
        // Hands the ghosts back to their pools and empties the list, so that the score alone sets
        // the count in the next case.
        for (Ghost* g : match->ghost_list)
            Ghost::ghost_pools[static_cast<std::size_t>(g->type)].deactivate(g);
        match->ghost_list.clear();
    }
}

TEST_F(Spawning, TheLiveLimitFollowsThePointsOfTheRound) {
    struct Case {
        int points;
        int limit;
    };
    // The limit is 6 up to 9 points, 7 at 10 and 11, and 5 from 12 on. The last row wraps round:
    // 35 % 25 = 10.
    const Case cases[] = {{0, 6}, {9, 6}, {10, 7}, {11, 7}, {12, 5}, {24, 5}, {35, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(Match::live_ghost_limit(c.points % Match::round_score), c.limit);
    }
    match->score = 10;
    // Long enough for ten spawns at one every 10 frames, so the limit and not the time stops it at
    // 7.
    spawns_over(100);
    EXPECT_EQ(match->ghost_list.size(), 7u);
}

TEST_F(Spawning, AGhostHitSchedulesASpawnButNotInTheFrameTheTimerElapsed) {
    // The clock alone advances here, so only check_for_ghost_spawn touches the timer.
    match->spawn_timer.start(1);
    clock->advance(1.0f / 30.0f);
    ASSERT_TRUE(match->spawn_timer.elapsed_this_frame());
    match->check_for_ghost_spawn();
    // Restarting the timer here would wipe out the elapsed mark, and the spawn already due would
    // be lost.
    EXPECT_TRUE(match->spawn_timer.elapsed_this_frame()) << "left for the spawning step";
    // One frame later the timer has elapsed but not in this frame, so it counts as idle.
    clock->advance(1.0f / 30.0f);
    match->check_for_ghost_spawn();
    EXPECT_FALSE(match->spawn_timer.elapsed()) << "an idle timer is started";
    EXPECT_EQ(match->spawn_timer.frames(), match->tuning.spawner_time);
}

TEST_F(Spawning, TheFourthPointOfARoundStartsThePowerUpCheckOnce) {
    Game_object& coin = h.scene->create("power_up");
    coin.set_active(false);
    Power_up& power_up = coin.add<Power_up>();
    power_up.match = match;
    match->power_up = &power_up;
    // 29 % 25 = 4, the fourth point of a round.
    match->score = 29;
    match->check_for_ghost_spawn();
    EXPECT_TRUE(power_up.started_this_round);
    EXPECT_FALSE(match->start_power_up.elapsed());
    // Stopped so that a second start would be visible: a running timer would not count as elapsed
    // below.
    match->start_power_up.stop();
    match->check_for_ghost_spawn();
    EXPECT_TRUE(match->start_power_up.elapsed()) << "once per round";
}

}  // namespace
}  // namespace match_test
