/*
 * Keeps the best score per board in a map loaded from a record file at construction, and saves
 * that map whenever a report changes it. The start flag and score answers travel through the
 * engine's post queue, and are dropped if this object is destroyed first. Until the posted start
 * has run, reports are discarded and loads answer ok = false.
 */
#include "platform/local_leaderboard.h"

#include <cstdio>
#include <limits>

#include "platform/engine.h"

namespace platform {

Local_leaderboard::Local_leaderboard(Engine& engine, std::string folder, std::string file_name)
    : engine_(engine),
      file_(std::move(folder), std::move(file_name), "spookball-leaderboard",
            std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()),
      scores_(file_.load()),
      self_(std::make_shared<Local_leaderboard*>(this)) {}

void Local_leaderboard::post(std::function<void()> task) {
    // The task may capture a raw this, so it runs only if the weak pointer still locks.
    engine_.post([weak = std::weak_ptr<Local_leaderboard*>(self_), task = std::move(task)] {
        if (weak.lock()) task();
    });
}

void Local_leaderboard::initialise() {
    if (initialise_asked_) return;
    initialise_asked_ = true;
    // Like an online service, it is not up inside the call that starts it.
    post([this] { initialised_ = true; });
}

void Local_leaderboard::report_score(std::string_view board, std::int64_t score) {
    if (!initialised_) return;
    if (!Record_file::is_valid_key(board)) {
        if (!bad_board_reported_) {
            bad_board_reported_ = true;
            std::fprintf(stderr,
                         "spookball: leaderboard name ignored (names are 1 to 64 of "
                         "A-Z a-z 0-9 _ . -)\n");
        }
        return;
    }
    // With 50 stored, a report of 50 or 40 returns before the save, while 51 replaces it; a
    // board's first score is stored even when negative.
    const auto found = scores_.find(board);
    if (found == scores_.end()) {
        scores_.emplace(std::string(board), score);
    } else if (score > found->second) {
        found->second = score;
    } else {
        return;
    }
    file_.save(scores_);
}

void Local_leaderboard::load_local_user_score(std::string_view board, Score_callback callback) {
    if (!callback) return;
    bool ok = false;
    std::int64_t score = 0;
    // The answer is fixed here, so a report made before the callback runs does not show in it.
    if (initialised_) {
        const auto found = scores_.find(board);
        if (found != scores_.end()) {
            ok = true;
            score = found->second;
        }
    }
    post([callback = std::move(callback), ok, score] { callback(ok, score); });
}

void Local_leaderboard::show_leaderboard_screen() {
    if (initialised_) screen_open_ = true;
}

}  // namespace platform
