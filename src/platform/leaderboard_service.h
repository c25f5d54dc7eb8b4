#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

/// An online leaderboard as the game uses it: named boards of 64-bit scores for the local
/// user. Every callback runs on the main thread between frames, never inside the call
/// that asked for it.
class Leaderboard_service {
public:
    /// ok is false when the board holds no score for the user or the request failed.
    using Score_callback = std::function<void(bool ok, std::int64_t score)>;

    virtual ~Leaderboard_service() = default;

    /// Starts the service; is_initialised() turns true once it is up (possibly a frame or
    /// more later). Further calls do nothing.
    virtual void initialise() = 0;
    /// True once the service is up; nothing is read or reported before.
    virtual bool is_initialised() const = 0;
    /// Sends a score to the named board. Failures are not reported; ignored before the
    /// service is up.
    virtual void report_score(std::string_view board, std::int64_t score) = 0;
    /// Asks for the local user's score on the named board; callback runs at a later frame.
    virtual void load_local_user_score(std::string_view board, Score_callback callback) = 0;
    /// Shows the service's own leaderboard screen over the game.
    virtual void show_leaderboard_screen() = 0;
};

}  // namespace platform
