#pragma once

#include <memory>
#include <string>

#include "platform/leaderboard_service.h"
#include "platform/record_file.h"

namespace platform {

class Engine;

/// The desktop leaderboard: the best score reported to each board, kept in
/// leaderboard.txt in the data folder (saved like the records, see Record_file). It comes
/// up at the frame after initialise(). Its screen is an overlay of the game's own:
/// screen_open() says whether it shows, close_screen() hides it.
class Local_leaderboard final : public Leaderboard_service {
public:
    /// Reports go through engine.post(). An empty folder keeps the scores in memory only.
    Local_leaderboard(Engine& engine, std::string folder,
                      std::string file_name = "leaderboard.txt");

    void initialise() override;
    bool is_initialised() const override { return initialised_; }
    /// Keeps the score when it beats the board's best (or the board is new) and saves.
    void report_score(std::string_view board, std::int64_t score) override;
    /// The callback gets the board's best score, or ok = false when it has none.
    void load_local_user_score(std::string_view board, Score_callback callback) override;
    /// Opens the overlay (once the service is up).
    void show_leaderboard_screen() override;

    /// True while the leaderboard overlay shows.
    bool screen_open() const { return screen_open_; }
    /// Hides the overlay (its close button).
    void close_screen() { screen_open_ = false; }
    /// The best score of every board, sorted by board name (what the overlay lists).
    const Record_file::Records& scores() const { return scores_; }

private:
    void post(std::function<void()> task);

    Engine& engine_;
    Record_file file_;
    Record_file::Records scores_;
    // Posted work holds a weak reference, so it does nothing once this service is gone.
    std::shared_ptr<Local_leaderboard*> self_;
    bool initialise_asked_ = false;
    bool initialised_ = false;
    bool screen_open_ = false;
    bool bad_board_reported_ = false;
};

}  // namespace platform
