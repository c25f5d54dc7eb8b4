#pragma once

#include <array>

#include "platform/behaviour.h"

class Button_state;
class Slide_in;

namespace platform {
class Game_object;
class Local_leaderboard;
class Text;
}  // namespace platform

/// The desktop leaderboard service's own screen, drawn by the game: while the service says
/// its screen is open, a backdrop that takes every press and a window listing the best
/// score of each board (Easy, Normal, Hard). Its close button or Escape closes it and tells
/// the service (close_screen). With another leaderboard service (a phone's, which draws its
/// own screen) it never shows.
class Leaderboard_window final : public platform::Behaviour {
public:
    /// Shown while the screen is open: the backdrop (the window lies inside it).
    platform::Game_object* backdrop = nullptr;
    /// The window's appear and leave.
    Slide_in* window = nullptr;
    Button_state* close_button = nullptr;
    /// The best score of each board by difficulty (0 easy, 1 normal, 2 hard).
    std::array<platform::Text*, 3> best{};

    /// True while the leaderboard screen shows (or the service was just asked to show it),
    /// and for the rest of the frame in which it closed: a screen behind it must leave
    /// this frame's Escape and presses alone.
    static bool open();

    void on_destroy() override;
    /// Follows the service's screen; closes on the button or Escape.
    void update() override;

    /// Puts the boards' best scores into the window (a dash for a board with none).
    void fill_scores(const platform::Local_leaderboard& service);
    /// Hides the window and tells the service its screen is closed.
    void close();

private:
    static inline Leaderboard_window* live_ = nullptr;
    static inline int closed_frame_ = -1;
    bool shown_ = false;
};
