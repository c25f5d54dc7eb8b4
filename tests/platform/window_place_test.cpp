// The window's first size and the place kept across runs: fitting the display, and what a
// damaged or outdated kept place turns into.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/pref_store.h"
#include "platform/window_place.h"

namespace {

using platform::Window_place;
using platform::Window_rect;

// Checks the window's size and position rules through tables of named cases, each compared with a
// result worked out by hand. The rules follow a window's life: a first size fitted to the display,
// a place stored and read back through a preference store, and that place fitted to the displays
// present at the next start. An empty optional means there is no usable place, which differs from
// a place that has a size but no position.
void expect_place(const Window_place& got, const Window_place& expected, const char* what) {
    EXPECT_EQ(got.width, expected.width) << what;
    EXPECT_EQ(got.height, expected.height) << what;
    EXPECT_EQ(got.has_position, expected.has_position) << what;
    // Coordinates count only when both sides have a position; otherwise x and y may hold
    // leftovers, such as the lone window_x of 10 in the half-position case.
    if (got.has_position && expected.has_position) {
        EXPECT_EQ(got.x, expected.x) << what;
        EXPECT_EQ(got.y, expected.y) << what;
    }
}

TEST(First_window, KeepsItsShapeAndFitsTheUsableBounds) {
    struct Case {
        const char* what;
        Window_rect usable;
        int width, height;
    };
    // The laptop case loses 40 rows to the frame allowance, leaving 700, and the width follows as
    // 700 × 540 / 960 = 393.75, cut to 393. The narrow screen is bound by width instead: 400 × 960
    // / 540 gives 711. Empty bounds leave the wished size alone.
    const Case cases[] = {
        {"fits as it is", {0, 0, 1920, 1040}, 540, 960},
        {"a 768-pixel laptop less its panel", {0, 0, 1366, 740}, 393, 700},
        {"a narrow screen", {0, 0, 400, 2000}, 400, 711},
        {"a tiny screen stops at the smallest window", {0, 0, 50, 90}, 64, 64},
        {"no display answered", {0, 0, 0, 0}, 540, 960},
    };
    for (const Case& c : cases) {
        const Window_rect size = platform::fit_first_window(540, 960, c.usable);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
        // The tiny screen and the missing display are left out, because there the result is larger
        // than the bounds: 64 wide on a screen of 50.
        if (c.usable.width >= 64 && c.usable.height > 64) {
            EXPECT_LE(size.width, c.usable.width) << c.what;
            EXPECT_LE(size.height, c.usable.height - platform::window_frame_allowance) << c.what;
        }
    }
}

TEST(Kept_window_place, ReadsBackWhatWasStoredAndDropsDamage) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> records;
        std::optional<Window_place> expected;
    };
    // A bad or missing size drops the whole place, while a bad or missing position drops only the
    // position and keeps the size. Negative coordinates are valid, as in the -1200 case.
    const Case cases[] = {
        {"nothing kept", {}, std::nullopt},
        {"size and position",
         {{"window_width", 600}, {"window_height", 900}, {"window_x", -1200}, {"window_y", 40}},
         Window_place{600, 900, true, -1200, 40}},
        {"size alone (Wayland)",
         {{"window_width", 600}, {"window_height", 900}},
         Window_place{600, 900, false, 0, 0}},
        {"half a size", {{"window_width", 600}}, std::nullopt},
        {"too small", {{"window_width", 10}, {"window_height", 900}}, std::nullopt},
        {"negative", {{"window_width", 600}, {"window_height", -900}}, std::nullopt},
        {"too large", {{"window_width", 600}, {"window_height", 2000000}}, std::nullopt},
        {"half a position",
         {{"window_width", 600}, {"window_height", 900}, {"window_x", 10}},
         Window_place{600, 900, false, 10, 0}},
        {"a position beyond any desktop",
         {{"window_width", 600}, {"window_height", 900}, {"window_x", 5}, {"window_y", 2000000000}},
         Window_place{600, 900, false, 5, 2000000000}},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps one case's keys from filling gaps in the next.
        platform::Pref_store prefs("");
        for (const auto& [key, value] : c.records)
            prefs.set_int(key, value);
        const std::optional<Window_place> read = platform::read_window_place(prefs);
        // Both must agree on having a value before either is dereferenced.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.what;
        if (read) expect_place(*read, *c.expected, c.what);
    }
}

TEST(Kept_window_place, StoringRoundTripsAndForgetsAnOldPosition) {
    platform::Pref_store prefs("");
    platform::store_window_place(prefs, {700, 1000, true, 30, 20});
    ASSERT_TRUE(platform::read_window_place(prefs).has_value());
    EXPECT_EQ(platform::read_window_place(prefs)->x, 30);
    // Written over a place that had a position, so the old coordinates must stop counting, not
    // merely be left unwritten.
    platform::store_window_place(prefs, {640, 1000, false, 0, 0});
    const std::optional<Window_place> read = platform::read_window_place(prefs);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 640);
    EXPECT_FALSE(read->has_position) << "a position from before must not come back";
    // A width below the smallest window is not stored, and the 640 from the call before stays.
    platform::store_window_place(prefs, {20, 1000, false, 0, 0});
    EXPECT_EQ(platform::read_window_place(prefs)->width, 640) << "no window is 20 wide";
}

TEST(Kept_window_place, FitsTheDisplaysThereAreNow) {
    // Side by side, the screens cover columns 0 to 1919 and 1920 to 3199.
    const std::vector<Window_rect> two_screens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 984}};
    struct Case {
        const char* what;
        Window_place kept;
        Window_place expected;
    };
    // A position at 3500 lies past both screens, and one at (-500, -900) leaves just 40 by 60
    // pixels showing, so both lose the position but keep their size. Without a position the first
    // screen sets the limit. No frame allowance is taken here: 1200 shrinks to the full 984.
    const Case cases[] = {
        {"on the first screen", {540, 960, true, 100, 50}, {540, 960, true, 100, 50}},
        {"on the second, shrunk to it", {540, 1200, true, 2000, 0}, {540, 984, true, 2000, 0}},
        {"on a screen since unplugged", {540, 960, true, 3500, 100}, {540, 960, false, 0, 0}},
        {"only a corner showing", {540, 960, true, -500, -900}, {540, 960, false, 0, 0}},
        {"no position, larger than the first screen",
         {2500, 1200, false, 0, 0},
         {1920, 1040, false, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<Window_place> fitted = platform::fit_to_displays(c.kept, two_screens);
        ASSERT_TRUE(fitted.has_value()) << c.what;
        expect_place(*fitted, c.expected, c.what);
    }
    // With no displays there is nothing to fit to, so even a place of ordinary size gives no
    // result.
    EXPECT_FALSE(platform::fit_to_displays({540, 960, false, 0, 0}, {}).has_value());
}

}  // namespace
