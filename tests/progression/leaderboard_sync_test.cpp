#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/local_leaderboard.h"
#include "progression/data.h"
#include "progression/records_fixture.h"
#include "progression/sync_data.h"

namespace {

using test::Records_fixture;

using Reports = std::vector<std::pair<std::string, std::int64_t>>;

class Leaderboard_sync : public Records_fixture {
protected:
    /// An earlier run saved these highscores; this run loaded them and the service is up.
    void loaded_with(std::int32_t easy, std::int32_t normal, std::int32_t hard) {
        previous_run(
            {{"easy_highscore", easy}, {"normal_highscore", normal}, {"hard_highscore", hard}});
        start();
        Data::load_all(racket_ids);
        board->initialise();
    }
};

TEST_F(Leaderboard_sync, AsksForTheThreeBoardsOnceTheServiceIsUp) {
    start();
    Data::load_all(racket_ids);
    Data_record::sync_data();
    EXPECT_TRUE(board->requests.empty());  // not up yet: retried later
    EXPECT_FALSE(Data_record::data_synced);

    board->initialise();
    Data_record::sync_data();
    Data_record::sync_data();
    ASSERT_EQ(board->requests.size(), 3u);
    EXPECT_EQ(board->requests[0].board, "easy_highscore");
    EXPECT_EQ(board->requests[1].board, "normal_highscore");
    EXPECT_EQ(board->requests[2].board, "hard_highscore");
    EXPECT_TRUE(Data_record::data_synced);
}

TEST_F(Leaderboard_sync, AHigherRemoteScoreIsTakenOverAndNotReportedBack) {
    loaded_with(0, 0, 0);
    Data::high_scores[0].store(120);  // this run's 120, not yet reported
    ASSERT_TRUE(Data::high_scores[0].dirty);
    Data_record::sync_data();
    board->answer("easy_highscore", true, 150);

    EXPECT_EQ(Data::high_scores[0].value, 150);
    EXPECT_FALSE(Data::high_scores[0].dirty);
    EXPECT_EQ(prefs().get_int("easy_highscore"), 150);
    EXPECT_TRUE(has_event(R"("event":"record","key":"easy_highscore","value":150)"));
    Data::store_all_data();
    EXPECT_TRUE(board->reports.empty());
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("easy_highscore"), 150);
}

TEST_F(Leaderboard_sync, AHigherLocalScoreIsReportedOnceAtTheNextSave) {
    loaded_with(150, 0, 0);
    Data_record::sync_data();
    board->answer("easy_highscore", true, 120);

    EXPECT_EQ(Data::high_scores[0].value, 150);
    EXPECT_TRUE(Data::high_scores[0].dirty);
    EXPECT_TRUE(board->reports.empty());  // only a save reports
    Data::store_all_data();
    EXPECT_EQ(board->reports, (Reports{{"easy_highscore", 150}}));
    EXPECT_FALSE(Data::high_scores[0].dirty);
    Data::store_all_data();
    EXPECT_EQ(board->reports.size(), 1u);
    EXPECT_TRUE(has_event(R"("event":"score_reported","board":"easy_highscore","score":150)"));
}

TEST_F(Leaderboard_sync, ReportsOnlyChangedHighscoresEasyBeforeNormalBeforeHard) {
    loaded_with(10, 20, 30);
    Data::high_scores[2].store(300);
    Data::high_scores[0].store(100);
    Data::store_all_data();
    EXPECT_EQ(board->reports, (Reports{{"easy_highscore", 100}, {"hard_highscore", 300}}));

    // Answers arrive in any order; the reports still go out in board order.
    Data_record::sync_data();
    board->answer("hard_highscore", true, 5);
    board->answer("normal_highscore", true, 2);
    board->answer("easy_highscore", true, 1);
    board->reports.clear();
    Data::store_all_data();
    EXPECT_EQ(
        board->reports,
        (Reports{{"easy_highscore", 100}, {"normal_highscore", 20}, {"hard_highscore", 300}}));
}

TEST_F(Leaderboard_sync, DirtyHighscoresWaitForTheService) {
    start();
    Data::load_all(racket_ids);
    Data::high_scores[1].store(42);
    Data::store_all_data();
    EXPECT_TRUE(board->reports.empty());
    EXPECT_TRUE(Data::high_scores[1].dirty);
    board->initialise();
    Data::store_all_data();
    EXPECT_EQ(board->reports, (Reports{{"normal_highscore", 42}}));
}

TEST_F(Leaderboard_sync, AnswersThatCarryNothingUsableChangeNothing) {
    loaded_with(120, 0, 0);
    Data_record::sync_data();
    board->answer("easy_highscore", false, 999);                   // no score
    Data_record::OnLocalUserScoreLoaded("Easy_highscore", 999);    // names are case-sensitive
    Data_record::OnLocalUserScoreLoaded("closet_highscore", 999);  // no such board
    Data_record::OnLocalUserScoreLoaded("easy_highscore", 120);    // equal
    EXPECT_EQ(Data::high_scores[0].value, 120);
    EXPECT_FALSE(Data::high_scores[0].dirty);
    for (const Data_record& record : Data::high_scores)
        EXPECT_EQ(record.value, record.key == "easy_highscore" ? 120 : 0);
}

TEST_F(Leaderboard_sync, AScoreBeyondThirtyTwoBitsIsClampedNotWrapped) {
    loaded_with(120, 0, 0);
    Data_record::OnLocalUserScoreLoaded("easy_highscore",
                                        std::int64_t{std::numeric_limits<std::int32_t>::max()} + 5);
    EXPECT_EQ(Data::high_scores[0].value, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Leaderboard_sync, SyncDataBehaviourTakesOverFromTheLocalLeaderboard) {
    // The desktop service end to end: its answers arrive between frames.
    previous_run({{"easy_highscore", 120}, {"hard_highscore", 900}});
    h = std::make_unique<test::Harness>(folder.path());
    Data::load_all(racket_ids);
    platform::Leaderboard_service& service = h->engine.leaderboard();
    service.initialise();
    h->frames(1);
    service.report_score("easy_highscore", 150);
    service.report_score("hard_highscore", 400);
    h->scene->create("sync").add<Sync_data>();
    h->frames(3);

    EXPECT_TRUE(Data_record::data_synced);
    EXPECT_EQ(Data::high_scores[0].value, 150);
    EXPECT_EQ(Data::high_scores[2].value, 900);
    EXPECT_TRUE(Data::high_scores[2].dirty);
    Data::store_all_data();
    h->frames(1);
    auto* local = dynamic_cast<platform::Local_leaderboard*>(&service);
    ASSERT_NE(local, nullptr);
    const auto& scores = local->scores();
    ASSERT_TRUE(scores.count("hard_highscore"));
    EXPECT_EQ(scores.find("hard_highscore")->second, 900);
    EXPECT_EQ(scores.find("easy_highscore")->second, 150);
}

}  // namespace
