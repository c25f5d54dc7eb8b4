/*
 * Checks how the three highscores are exchanged with a leaderboard service. A sync asks for the
 * player's score on each board; a higher answer replaces the local value, and a lower one marks
 * the local record dirty. Saving through Records::store_all_data then reports the dirty records
 * and clears their marks, provided the service is up. The fake leaderboard answers only when told
 * to, so each stage can be checked alone, while the last test runs the engine's own service over
 * frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/local_leaderboard.h"
#include "progression/records.h"
#include "progression/records_fixture.h"
#include "progression/leaderboard_sync.h"

namespace {

using test::Records_fixture;

using Reports = std::vector<std::pair<std::string, std::int64_t>>;

class Leaderboard_syncing : public Records_fixture {
protected:
    /// An earlier run saved these highscores; this run loaded them and the service is up.
    void loaded_with(std::int32_t easy, std::int32_t normal, std::int32_t hard) {
        // The order matters: the scores must be on disk before the engine opens the folder, and
        // board points to the fake only after start().
        previous_run(
            {{"easy_highscore", easy}, {"normal_highscore", normal}, {"hard_highscore", hard}});
        start();
        Records::load_all(racket_ids);
        board->initialise();
    }
};

TEST_F(Leaderboard_syncing, AsksForTheThreeBoardsOnceTheServiceIsUp) {
    start();
    Records::load_all(racket_ids);
    Record::sync_with_leaderboard();
    EXPECT_TRUE(board->requests.empty());  // not up yet: retried later
    EXPECT_FALSE(Record::data_synced);

    board->initialise();
    Record::sync_with_leaderboard();
    // The repeated call must add no requests: three in all, not six.
    Record::sync_with_leaderboard();
    ASSERT_EQ(board->requests.size(), 3u);
    EXPECT_EQ(board->requests[0].board, "easy_highscore");
    EXPECT_EQ(board->requests[1].board, "normal_highscore");
    EXPECT_EQ(board->requests[2].board, "hard_highscore");
    EXPECT_TRUE(Record::data_synced);
}

TEST_F(Leaderboard_syncing, AHigherRemoteScoreIsTakenOverAndNotReportedBack) {
    loaded_with(0, 0, 0);
    Records::high_scores[0].store(120);  // this run's 120, not yet reported
    ASSERT_TRUE(Records::high_scores[0].dirty);
    Record::sync_with_leaderboard();
    // 150 beats the local 120, so it is taken over and the mark from the earlier store is cleared:
    // the board already has that score, and the save below has nothing to report.
    board->answer("easy_highscore", true, 150);

    EXPECT_EQ(Records::high_scores[0].value, 150);
    EXPECT_FALSE(Records::high_scores[0].dirty);
    EXPECT_EQ(prefs().get_int("easy_highscore"), 150);
    EXPECT_TRUE(has_event(R"("event":"record","key":"easy_highscore","value":150)"));
    Records::store_all_data();
    EXPECT_TRUE(board->reports.empty());
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("easy_highscore"), 150);
}

TEST_F(Leaderboard_syncing, AHigherLocalScoreIsReportedOnceAtTheNextSave) {
    loaded_with(150, 0, 0);
    Record::sync_with_leaderboard();
    board->answer("easy_highscore", true, 120);

    EXPECT_EQ(Records::high_scores[0].value, 150);
    EXPECT_TRUE(Records::high_scores[0].dirty);
    EXPECT_TRUE(board->reports.empty());  // only a save reports
    Records::store_all_data();
    EXPECT_EQ(board->reports, (Reports{{"easy_highscore", 150}}));
    EXPECT_FALSE(Records::high_scores[0].dirty);
    // The first save cleared the mark, so a second one with no change in between reports nothing.
    Records::store_all_data();
    EXPECT_EQ(board->reports.size(), 1u);
    EXPECT_TRUE(has_event(R"("event":"score_reported","board":"easy_highscore","score":150)"));
}

TEST_F(Leaderboard_syncing, ReportsOnlyChangedHighscoresEasyBeforeNormalBeforeHard) {
    loaded_with(10, 20, 30);
    // Hard is stored before easy on purpose, to show that reports follow board order and not the
    // order of the changes. Normal keeps its loaded 20, is not dirty and so is left out.
    Records::high_scores[2].store(300);
    Records::high_scores[0].store(100);
    Records::store_all_data();
    EXPECT_EQ(board->reports, (Reports{{"easy_highscore", 100}, {"hard_highscore", 300}}));

    // Answers arrive in any order; the reports still go out in board order.
    Record::sync_with_leaderboard();
    // The save above cleared the marks. Each answer here is lower than the local score, so all
    // three become dirty again, including normal with 20 against 2.
    board->answer("hard_highscore", true, 5);
    board->answer("normal_highscore", true, 2);
    board->answer("easy_highscore", true, 1);
    board->reports.clear();
    Records::store_all_data();
    EXPECT_EQ(
        board->reports,
        (Reports{{"easy_highscore", 100}, {"normal_highscore", 20}, {"hard_highscore", 300}}));
}

TEST_F(Leaderboard_syncing, DirtyHighscoresWaitForTheService) {
    start();
    Records::load_all(racket_ids);
    Records::high_scores[1].store(42);
    Records::store_all_data();
    EXPECT_TRUE(board->reports.empty());
    // Saving while the service is down must keep the mark; without it the later save would not
    // know that 42 is still unreported.
    EXPECT_TRUE(Records::high_scores[1].dirty);
    board->initialise();
    Records::store_all_data();
    EXPECT_EQ(board->reports, (Reports{{"normal_highscore", 42}}));
}

TEST_F(Leaderboard_syncing, AnswersThatCarryNothingUsableChangeNothing) {
    loaded_with(120, 0, 0);
    Record::sync_with_leaderboard();
    // 999 would beat the local 120, so an answer wrongly let through would show in the value. The
    // equal score further down must neither change the record nor mark it dirty.
    board->answer("easy_highscore", false, 999);                  // no score
    Record::on_local_user_score_loaded("Easy_highscore", 999);    // names are case-sensitive
    Record::on_local_user_score_loaded("closet_highscore", 999);  // no such board
    Record::on_local_user_score_loaded("easy_highscore", 120);    // equal
    EXPECT_EQ(Records::high_scores[0].value, 120);
    EXPECT_FALSE(Records::high_scores[0].dirty);
    for (const Record& record : Records::high_scores)
        EXPECT_EQ(record.value, record.key == "easy_highscore" ? 120 : 0);
}

TEST_F(Leaderboard_syncing, AScoreBeyondThirtyTwoBitsIsClampedNotWrapped) {
    loaded_with(120, 0, 0);
    // The sum is made in 64 bits and gives 2147483652. Cut to 32 bits it would read as -2147483644
    // and lose against 120, whereas clamping gives the highest score a record can hold.
    Record::on_local_user_score_loaded("easy_highscore",
                                       std::int64_t{std::numeric_limits<std::int32_t>::max()} + 5);
    EXPECT_EQ(Records::high_scores[0].value, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Leaderboard_syncing, LeaderboardSyncTakesOverFromTheLocalLeaderboard) {
    // The desktop service end to end: its answers arrive between frames.
    previous_run({{"easy_highscore", 120}, {"hard_highscore", 900}});
    // The harness is built directly and not through start(), which would put the fake in place;
    // board therefore stays null in this test.
    h = std::make_unique<test::Harness>(folder.path());
    Records::load_all(racket_ids);
    platform::Leaderboard_service& service = h->engine.leaderboard();
    service.initialise();
    h->frames(1);
    // The two scores cover both directions: the remote 150 beats the local easy 120, while the
    // remote 400 loses to the local hard 900.
    service.report_score("easy_highscore", 150);
    service.report_score("hard_highscore", 400);
    h->scene->create("sync").add<Leaderboard_sync>();
    h->frames(3);

    EXPECT_TRUE(Record::data_synced);
    EXPECT_EQ(Records::high_scores[0].value, 150);
    EXPECT_EQ(Records::high_scores[2].value, 900);
    EXPECT_TRUE(Records::high_scores[2].dirty);
    Records::store_all_data();
    h->frames(1);
    // scores() belongs to the concrete class, hence the cast; the assertion stops the test before
    // a null pointer could be used.
    auto* local = dynamic_cast<platform::Local_leaderboard*>(&service);
    ASSERT_NE(local, nullptr);
    const auto& scores = local->scores();
    ASSERT_TRUE(scores.count("hard_highscore"));
    EXPECT_EQ(scores.find("hard_highscore")->second, 900);
    EXPECT_EQ(scores.find("easy_highscore")->second, 150);
}

}  // namespace
