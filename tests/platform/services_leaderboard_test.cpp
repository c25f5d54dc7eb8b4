/*
 * Checks the local leaderboard through the engine: when it comes up, which score it keeps per
 * board, and that scores survive in the data folder. Before initialise() and one frame nothing is
 * kept; after that a reported score counts at once, while a request is answered through its
 * callback in the next frame. record_into turns such an answer into an optional Answer that stays
 * empty until the callback runs, so a test can tell "not yet" from "no score".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_test_support.h"
#include "platform/local_leaderboard.h"
#include "support/harness.h"

namespace {

using platform::Leaderboard_service;
using platform::Local_leaderboard;

// What a score request delivered, and at which frame.
struct Answer {
    bool ok = false;
    std::int64_t score = 0;
    int frame = -1;
};

// The callback writes through a reference, so the optional has to live until the frame that
// delivers the answer.
Leaderboard_service::Score_callback record_into(std::optional<Answer>& answer) {
    return [&answer](bool ok, std::int64_t score) {
        answer = Answer{ok, score, platform::Time::frame_count};
    };
}

Local_leaderboard& local(test::Harness& h) {
    auto* board = dynamic_cast<Local_leaderboard*>(&h.engine.leaderboard());
    EXPECT_NE(board, nullptr);
    return *board;
}

TEST(Services_leaderboard, ComesUpAndAnswersOnlyAtTheNextFrame) {
    test::Temp_folder folder;
    test::Harness h(folder.path());
    Leaderboard_service& board = h.engine.leaderboard();

    // Before it is up: nothing is kept, and a request answers "no score", a frame later.
    std::optional<Answer> early;
    board.report_score("easy_highscore", 500);
    board.load_local_user_score("easy_highscore", record_into(early));
    EXPECT_FALSE(early);

    board.initialise();
    EXPECT_FALSE(board.is_initialised());
    h.frames(1);
    // One frame both brings the board up and delivers the request made before that.
    EXPECT_TRUE(board.is_initialised());
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->ok);
    EXPECT_EQ(early->frame, 1);

    board.report_score("easy_highscore", 150);
    std::optional<Answer> easy;
    std::optional<Answer> hard;
    board.load_local_user_score("easy_highscore", record_into(easy));
    board.load_local_user_score("hard_highscore", record_into(hard));
    EXPECT_FALSE(easy);
    EXPECT_FALSE(hard);
    h.frames(1);
    ASSERT_TRUE(easy);
    EXPECT_TRUE(easy->ok);
    // Not 500: had the early report been kept, it would be the best score and be answered here.
    EXPECT_EQ(easy->score, 150);
    EXPECT_EQ(easy->frame, 2);
    ASSERT_TRUE(hard);
    EXPECT_FALSE(hard->ok);
}

TEST(Services_leaderboard, KeepsTheBestScorePerBoard) {
    test::Harness h;
    Local_leaderboard& board = local(h);
    board.initialise();
    h.frames(1);
    // The negative pair shows that a first score is kept even below zero: -3 stays, -7 is worse. 1
    // << 40 needs more than 32 bits.
    const std::pair<const char*, std::int64_t> reports[] = {
        {"normal_highscore", 150}, {"normal_highscore", 120}, {"normal_highscore", 151},
        {"hard_highscore", -3},    {"hard_highscore", -7},    {"easy_highscore", 1ll << 40},
    };
    for (const auto& [name, score] : reports)
        board.report_score(name, score);
    board.report_score("two words", 999);  // not a board name; ignored
    const platform::Record_file::Records expected = {
        {"easy_highscore", 1ll << 40}, {"hard_highscore", -3}, {"normal_highscore", 151}};
    EXPECT_EQ(board.scores(), expected);
}

TEST(Services_leaderboard, ScoresPersistAcrossEngines) {
    test::Temp_folder folder;
    // A double cannot hold this value exactly, so a detour through one while saving or loading
    // would change it.
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    {
        test::Harness h(folder.path());
        h.engine.leaderboard().initialise();
        h.frames(1);
        // No frame runs after these reports, so saving may not depend on one.
        h.engine.leaderboard().report_score("easy_highscore", 90);
        h.engine.leaderboard().report_score("easy_highscore", 120);
        h.engine.leaderboard().report_score("hard_highscore", huge);
    }
    EXPECT_TRUE(test::file_exists(folder.at("leaderboard.txt")));
    EXPECT_TRUE(test::file_exists(folder.at("leaderboard.txt.bak")));  // saved like records

    test::Harness h(folder.path());
    Leaderboard_service& board = h.engine.leaderboard();
    board.initialise();
    h.frames(1);
    std::optional<Answer> easy;
    std::optional<Answer> hard;
    board.load_local_user_score("easy_highscore", record_into(easy));
    board.load_local_user_score("hard_highscore", record_into(hard));
    h.frames(1);
    ASSERT_TRUE(easy && hard);
    EXPECT_EQ(easy->score, 120);
    EXPECT_EQ(hard->score, huge);
    EXPECT_EQ(local(h).scores().size(), 2u);
}

TEST(Services_leaderboard, ScreenOpensOnceUpAndCloses) {
    test::Harness h;
    Local_leaderboard& board = local(h);
    board.show_leaderboard_screen();
    EXPECT_FALSE(board.screen_open());
    board.initialise();
    h.frames(1);
    // Unlike the answers to requests, opening and closing take effect within the call.
    board.show_leaderboard_screen();
    EXPECT_TRUE(board.screen_open());
    board.close_screen();
    EXPECT_FALSE(board.screen_open());
}

}  // namespace
