/*
 * Decides how large the game window opens and whether it returns to its old position. A first
 * window is only shrunk to fit the display; a later one is read from the preferences, checked for
 * damage, and then fitted to the displays present. An unusable size discards the whole place,
 * while an unusable position only clears has_position and keeps the size.
 */
#include "platform/window_place.h"

#include "platform/pref_store.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Also the side of the square that must stay reachable at the top of the window.
constexpr int min_side = 64;
constexpr int max_side = 16384;
// Beyond any desktop of today, however many screens: a position out here is damage.
constexpr int max_coordinate = 1 << 20;

bool window_side(int side) {
    return side >= min_side && side <= max_side;
}

/// Area shared by two rectangles.
long long overlap(const Window_rect& a, const Window_rect& b) {
    // A negative extent means a gap between the rectangles and zero means touching edges; both
    // count as no overlap. The product is taken in long long so large areas do not overflow.
    const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

Window_rect fit_first_window(int wanted_width, int wanted_height, const Window_rect& usable) {
    Window_rect size{0, 0, wanted_width, wanted_height};
    const int room_height = usable.height - window_frame_allowance;
    // Besides covering an unanswered display, this keeps zero out of the divisions below.
    if (usable.width <= 0 || room_height <= 0 || wanted_width <= 0 || wanted_height <= 0)
        return size;
    // The tighter side sets one scale for both: 1600 x 1000 wanted in 1000 x 540 usable leaves 500
    // of height, so the scales are 0.625 and 0.5 and the window becomes 800 x 500. The 1.0
    // prevents enlarging.
    const double scale = std::min({1.0, static_cast<double>(usable.width) / wanted_width,
                                   static_cast<double>(room_height) / wanted_height});
    if (scale >= 1.0) return size;
    // Rounding down keeps the window inside the room; the minimum side wins over both fit and
    // shape.
    size.width = std::max(min_side, static_cast<int>(std::floor(wanted_width * scale)));
    size.height = std::max(min_side, static_cast<int>(std::floor(wanted_height * scale)));
    return size;
}

std::optional<Window_place> read_window_place(const Pref_store& prefs) {
    if (!prefs.has_key("window_width") || !prefs.has_key("window_height")) return std::nullopt;
    Window_place place;
    place.width = prefs.get_int("window_width");
    place.height = prefs.get_int("window_height");
    if (!window_side(place.width) || !window_side(place.height)) return std::nullopt;
    if (prefs.has_key("window_x") && prefs.has_key("window_y")) {
        place.x = prefs.get_int("window_x");
        place.y = prefs.get_int("window_y");
        // Without both keys this line is not reached and has_position keeps its default of false.
        // Callers must check it before using x and y.
        place.has_position =
            std::abs(place.x) <= max_coordinate && std::abs(place.y) <= max_coordinate;
    }
    return place;
}

void store_window_place(Pref_store& prefs, const Window_place& place) {
    // An unusable size writes nothing, so the place stored earlier survives.
    if (!window_side(place.width) || !window_side(place.height)) return;
    prefs.set_int("window_width", place.width);
    prefs.set_int("window_height", place.height);
    if (place.has_position) {
        prefs.set_int("window_x", place.x);
        prefs.set_int("window_y", place.y);
    } else {
        // A position left from an earlier run would otherwise be read back together with the new
        // size.
        prefs.delete_key("window_x");
        prefs.delete_key("window_y");
    }
}

std::optional<Window_place> fit_to_displays(const Window_place& place,
                                            const std::vector<Window_rect>& usable) {
    if (usable.empty()) return std::nullopt;
    Window_place fitted = place;
    // The display the window goes on: the one under most of it, else the first.
    const Window_rect* display = &usable.front();
    if (place.has_position) {
        // Where the title bar is grabbed: the middle of the top edge.
        const Window_rect grip{place.x + place.width / 2 - min_side / 2, place.y, min_side,
                               min_side};
        const Window_rect whole{place.x, place.y, place.width, place.height};
        const Window_rect* holding = nullptr;
        long long best = 0;
        for (const Window_rect& screen : usable) {
            // The shared area reaches 64 x 64 only when the square lies wholly on this display, so
            // one split between two displays counts for neither.
            if (overlap(grip, screen) < static_cast<long long>(min_side) * min_side) continue;
            const long long shared = overlap(whole, screen);
            // Among displays that hold the square, the one sharing the most of the window wins; a
            // tie keeps the earlier one.
            if (!holding || shared > best) {
                holding = &screen;
                best = shared;
            }
        }
        if (holding)
            display = holding;
        else
            fitted.has_position = false;
    }
    // The minimum is applied last, so a display narrower than 64 still gets a window of 64. Only
    // the size changes here; a kept position is passed on as it was.
    fitted.width = std::max(min_side, std::min(place.width, display->width));
    fitted.height = std::max(min_side, std::min(place.height, display->height));
    return fitted;
}

}  // namespace platform
