#pragma once

#include <optional>
#include <vector>

namespace platform {

class Pref_store;

/// A rectangle of the desktop in window coordinates (SDL's: points where the system scales).
struct Window_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Where the window was when the game last ran: its size, and its position when the system
/// reports one (Wayland does not).
struct Window_place {
    int width = 0;
    int height = 0;
    bool has_position = false;
    int x = 0;
    int y = 0;
};

/// Room kept above a first window for the window manager's title bar, which the display's
/// usable bounds do not count.
inline constexpr int window_frame_allowance = 40;

/// The size of a first window: wanted shrunk, its shape kept, until it fits in usable less
/// window_frame_allowance in height (never below 64 on either side); wanted as it is when it
/// fits or usable is empty (no display answered).
Window_rect fit_first_window(int wanted_width, int wanted_height, const Window_rect& usable);

/// The place kept in prefs (window_width, window_height, window_x, window_y). Nothing when
/// there is none or its size is not a window's (64 to 16384); a position that is damaged
/// (one of the pair missing, or beyond any desktop) is dropped and the size kept.
std::optional<Window_place> read_window_place(const Pref_store& prefs);
/// Keeps place in prefs (in memory: the next save of the records writes it).
void store_window_place(Pref_store& prefs, const Window_place& place);

/// The kept place fitted to the displays there are now (their usable bounds): its size at
/// most the usable size of the display it goes on; its position kept only while at least
/// 64x64 points of its top edge's middle lie on a display (else the window is centred:
/// has_position false). Nothing when there are no displays.
std::optional<Window_place> fit_to_displays(const Window_place& place,
                                            const std::vector<Window_rect>& usable);

}  // namespace platform
