// Canvas scaling and rect layout: where elements land on the screen.

#include <glm/gtc/quaternion.hpp>

#include "platform/rect_layout.h"
#include "ui_support.h"

namespace {

using platform::Rect;
using platform::Rect_data;

// The game's reference resolution: 520 reference units per world unit, 12.294 units across.
constexpr glm::vec2 game_reference{6392.88f, 11365.12f};

// One screen, one match value and the scale factor expected from them. The screen text only labels
// failures; width and height are in pixels, and expected is pixels per reference unit, rounded to
// six decimals.
struct Scale_case {
    const char* screen;
    int width, height;
    float match;
    float expected;
};

// w/ref_w and h/ref_h are equal on 9:16, so every match gives the same scale there; on
// other aspects match 0 follows the width, 1 the height, 0.5 their geometric mean.
const Scale_case scale_cases[] = {
    {"9:16", 1080, 1920, 0.0f, 0.168938f},
    {"9:16", 1080, 1920, 0.5f, 0.168938f},
    {"9:16", 1080, 1920, 1.0f, 0.168938f},
    {"3:4", 1536, 2048, 0.0f, 0.240267f},
    {"3:4", 1536, 2048, 0.25f, 0.223594f},
    {"3:4", 1536, 2048, 0.5f, 0.208078f},
    {"3:4", 1536, 2048, 1.0f, 0.180200f},
    {"9:19.5", 1080, 2340, 0.0f, 0.168938f},
    {"9:19.5", 1080, 2340, 0.5f, 0.186502f},
    {"9:19.5", 1080, 2340, 1.0f, 0.205893f},
    {"out-of-range match", 1536, 2048, 3.0f, 0.180200f},
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failing case would be shown as raw bytes.
void PrintTo(const Scale_case& c, std::ostream* out) {
    *out << c.screen << " match " << c.match;
}

class Canvas_scale : public ui_test::Fixture, public ::testing::WithParamInterface<Scale_case> {};

// Checks one row twice over: the scale factor itself, then the rects that result from it. For 3:4
// the width ratio is 1536 / 6392.88 = 0.240267 and the height ratio 2048 / 11365.12 = 0.180200;
// match 0.5 gives the square root of their product, 0.208078. The row with match 3 expects the
// same as match 1, so the value has to be clamped.
TEST_P(Canvas_scale, follows_width_or_height_by_match) {
    const Scale_case& c = GetParam();
    platform::Game_object& canvas_object = make_canvas();
    auto& scaler = canvas_object.add<platform::Canvas_scaler>();
    scaler.reference_resolution = game_reference;
    scaler.match_width_or_height = c.match;
    // A full-screen child and one pinned to the top-right corner.
    Rect_data full;
    // Anchors on opposite corners with no size delta make the child exactly as large as the
    // canvas, whatever the scale.
    full.anchor_min = {0.0f, 0.0f};
    full.anchor_max = {1.0f, 1.0f};
    full.size_delta = {0.0f, 0.0f};
    platform::Game_object& fill = make_element(canvas_object, full);
    Rect_data corner;
    // With anchors and pivot all at 1, the element's own top-right corner sits on the canvas's, so
    // it grows inwards only.
    corner.anchor_min = corner.anchor_max = corner.pivot = {1.0f, 1.0f};
    corner.size_delta = {520.0f, 520.0f};  // one world unit
    platform::Game_object& pinned = make_element(canvas_object, corner);

    // The screen size has to be set before the layout pass, and the scale and screen rects are
    // read only after it.
    ui().set_screen_size(c.width, c.height);
    ui().layout();
    const auto& canvas = *canvas_object.get<platform::Canvas>();
    EXPECT_NEAR(canvas.scale_factor(), c.expected, 1e-5f) << c.screen << " match " << c.match;
    // The canvas size is in reference units and must cover the screen exactly once scaled. At 1080
    // x 2340 with match 0 the canvas is about 13851 units high, more than the reference 11365.12,
    // because only the width is fitted.
    EXPECT_NEAR(canvas.size().x * canvas.scale_factor(), static_cast<float>(c.width), 0.01f);
    EXPECT_NEAR(canvas.size().y * canvas.scale_factor(), static_cast<float>(c.height), 0.01f);

    const Rect& f = fill.transform().screen_rect;
    EXPECT_NEAR(f.x, 0.0f, 0.01f);
    EXPECT_NEAR(f.y, 0.0f, 0.01f);
    EXPECT_NEAR(f.width, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(f.height, static_cast<float>(c.height), 0.05f);
    const Rect& p = pinned.transform().screen_rect;
    EXPECT_NEAR(p.max().x, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(p.max().y, static_cast<float>(c.height), 0.05f);
    // One world unit shrinks with the canvas: at scale 0.168938 the 520 units come to about 87.8
    // pixels.
    EXPECT_NEAR(p.width, 520.0f * c.expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Canvas_scale, ::testing::ValuesIn(scale_cases));

// A zero screen width or a zero reference width has no usable ratio, so the scale falls back to
// exactly 1 instead of zero or infinity.
TEST(Canvas_scaler, degenerate_sizes_give_one) {
    platform::Canvas_scaler scaler;
    EXPECT_EQ(scaler.scale_factor(0.0f, 100.0f), 1.0f);
    scaler.reference_resolution = {0.0f, 600.0f};
    EXPECT_EQ(scaler.scale_factor(800.0f, 600.0f), 1.0f);
}

// A rect's inputs and where it must land, with y running upwards from the parent's bottom edge.
struct Layout_case {
    const char* what;
    glm::vec2 anchor_min, anchor_max, pivot, anchored_position, size_delta;
    Rect expected;  // in a 400 × 300 parent at the origin
};

// Each expected rect follows from three steps. The size is the parent's size times the anchor
// span, plus the size delta. The pivot point lies between the anchors in proportion to the pivot,
// moved by the anchored position. The bottom-left corner is that point minus size times pivot. In
// the last row the size is 200 x 150, the pivot point (210, 150) and the corner (110, 75).
const Layout_case layout_cases[] = {
    {"centred defaults",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {150, 100, 100, 100}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 100, 50}},
    {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {290, 230, 100, 50}},
    {"centre anchor, pivot bottom-left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {40, 20},
     {200, 150, 40, 20}},
    {"anchor left-middle, pivot right",
     {0, 0.5f},
     {0, 0.5f},
     {1, 0.5f},
     {50, 0},
     {40, 20},
     {10, 140, 40, 20}},
    {"stretch both ways with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {10, 20, 380, 260}},
    // The size delta is shared out by the pivot: all of it on the sides away from the pivot.
    {"stretch, pivot top-left", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-20, -40}, {0, 40, 380, 260}},
    {"stretch across the top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {0, 265, 400, 30}},
    {"anchors spanning the middle half",
     {0.25f, 0.25f},
     {0.75f, 0.75f},
     {0.5f, 0.5f},
     {10, 0},
     {0, 0},
     {110, 75, 200, 150}},
};

void PrintTo(const Layout_case& c, std::ostream* out) {
    *out << c.what;
}

class Rect_layout_table : public ui_test::Fixture,
                          public ::testing::WithParamInterface<Layout_case> {};

TEST_P(Rect_layout_table, places_element_in_parent) {
    const Layout_case& c = GetParam();
    Rect_data data;
    data.anchor_min = c.anchor_min;
    data.anchor_max = c.anchor_max;
    data.pivot = c.pivot;
    data.anchored_position = c.anchored_position;
    data.size_delta = c.size_delta;
    // Under a parent that is itself offset, so parent-relative arithmetic shows.
    platform::Game_object& canvas = make_canvas();
    platform::Game_object& parent = make_element(canvas, ui_test::box(0, 0, 400, 300));
    platform::Game_object& element = make_element(parent, data);
    ui().set_screen_size(800, 600);
    // Moves the parent's bottom-left corner to (200, 100), which is why the checks add those
    // offsets: the centred row's (150, 100) becomes (350, 200) on the screen.
    parent.transform().rect.anchored_position = {200, 100};
    ui().layout();
    const Rect& r = element.transform().screen_rect;
    EXPECT_NEAR(r.x, c.expected.x + 200, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y + 100, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Anchors, Rect_layout_table, ::testing::ValuesIn(layout_cases));

using Ui_layout = ui_test::Fixture;

// Lays the same window out three times, changing only its local transform, and follows the child
// to see that it inherits each change.
TEST_F(Ui_layout, scale_and_rotation_turn_about_the_pivot_and_carry_children) {
    platform::Game_object& canvas = make_canvas();
    Rect_data window;  // 100 × 60, centred on the screen
    window.size_delta = {100, 60};
    platform::Game_object& w = make_element(canvas, window);
    Rect_data inner = ui_test::box(0, 0, 10, 10);  // window's bottom-left corner
    platform::Game_object& child = make_element(w, inner);

    w.transform().set_local_scale({2.0f, 0.5f, 1.0f});
    ui().layout();
    Rect r = w.transform().screen_rect;
    EXPECT_NEAR(r.x, 100.0f, 1e-3f);  // 200 - 100 × 2 / 2
    EXPECT_NEAR(r.y, 135.0f, 1e-3f);  // 150 - 60 × 0.5 / 2
    EXPECT_NEAR(r.width, 200.0f, 1e-3f);
    EXPECT_NEAR(r.height, 30.0f, 1e-3f);
    // The child still starts at the window's corner, and its 10 x 10 size takes on the window's
    // scale, giving 20 x 5.
    r = child.transform().screen_rect;
    EXPECT_NEAR(r.x, 100.0f, 1e-3f);
    EXPECT_NEAR(r.y, 135.0f, 1e-3f);
    EXPECT_NEAR(r.width, 20.0f, 1e-3f);
    EXPECT_NEAR(r.height, 5.0f, 1e-3f);

    // A quarter turn counter-clockwise: the window stands upright; its bottom-left corner
    // (where the child sits) swings to the bottom-right.
    w.transform().set_local_scale({1.0f, 1.0f, 1.0f});
    w.transform().set_local_euler_angles({0.0f, 0.0f, 90.0f});
    ui().layout();
    r = w.transform().screen_rect;
    EXPECT_NEAR(r.x, 170.0f, 1e-3f);
    EXPECT_NEAR(r.y, 100.0f, 1e-3f);
    EXPECT_NEAR(r.width, 60.0f, 1e-3f);
    EXPECT_NEAR(r.height, 100.0f, 1e-3f);
    // The child covers -50..-40 by -30..-20 from the window's centre. The turn takes (x, y) to
    // (-y, x), so it now covers 20..30 by -50..-40. Around the centre (200, 150) its rect
    // therefore starts at (220, 100); the rect is the upright box around the turned corners.
    r = child.transform().screen_rect;
    EXPECT_NEAR(r.x, 220.0f, 1e-3f);
    EXPECT_NEAR(r.y, 100.0f, 1e-3f);

    // The half turn about y mirrors left and right.
    w.transform().set_local_euler_angles({0.0f, 180.0f, 0.0f});
    // The new angles replace the quarter turn rather than adding to it. The child's -50..-40
    // becomes 40..50, so x starts at 240, while y stays at 150 - 30 = 120.
    ui().layout();
    r = child.transform().screen_rect;
    EXPECT_NEAR(r.x, 240.0f, 1e-3f);
    EXPECT_NEAR(r.y, 120.0f, 1e-3f);
}

TEST_F(Ui_layout, inactive_elements_are_left_out) {
    platform::Game_object& canvas = make_canvas();
    platform::Game_object& shown = make_element(canvas, ui_test::box(0, 0, 10, 10));
    platform::Game_object& hidden = make_element(canvas, ui_test::box(0, 0, 10, 10));
    // Its own active flag is never touched; it must drop out because its parent is inactive.
    platform::Game_object& below_hidden = make_element(hidden, ui_test::box(0, 0, 10, 10));
    hidden.set_active(false);
    ui().layout();
    EXPECT_NE(ui().find_node(shown.transform()), nullptr);
    EXPECT_EQ(ui().find_node(hidden.transform()), nullptr);
    EXPECT_EQ(ui().find_node(below_hidden.transform()), nullptr);
}

TEST_F(Ui_layout, moving_to_a_screen_point_puts_the_pivot_there) {
    platform::Game_object& canvas_object = make_canvas();
    auto& scaler = canvas_object.add<platform::Canvas_scaler>();
    // Both ratios are 2, so the scaler's match value makes no difference here.
    scaler.reference_resolution = {200, 150};  // scale 2 on the 400 × 300 screen
    Rect_data parent_rect;
    parent_rect.anchor_min = parent_rect.anchor_max = {1.0f, 0.0f};
    parent_rect.size_delta = {50, 50};
    platform::Game_object& parent = make_element(canvas_object, parent_rect);
    // Combined with the canvas scale this makes 3 pixels per unit inside the parent, so the move
    // has to undo both scales as well as the anchors.
    parent.transform().set_local_scale({1.5f, 1.5f, 1.0f});
    Rect_data handle;
    handle.anchor_min = handle.anchor_max = {0.2f, 0.7f};
    handle.pivot = {0.25f, 0.75f};
    handle.size_delta = {8, 8};
    platform::Game_object& element = make_element(parent, handle);
    ui().layout();

    ASSERT_TRUE(ui().move_to_screen_point(element.transform(), {123.0f, 77.0f}));
    // The move is followed by another layout so that the screen rect read below reflects it.
    ui().layout();
    const Rect& r = element.transform().screen_rect;
    // Works because nothing here is rotated or mirrored. The 8-unit element is 24 pixels wide and
    // high, its pivot is (6, 18) from the corner, so the corner must land at (117, 59).
    const glm::vec2 pivot_on_screen = r.min() + glm::vec2(r.width, r.height) * handle.pivot;
    EXPECT_NEAR(pivot_on_screen.x, 123.0f, 1e-3f);
    EXPECT_NEAR(pivot_on_screen.y, 77.0f, 1e-3f);
    glm::vec2 local;
    // Local coordinates are measured from the element's pivot, so the point it was moved to must
    // come back as zero. The assertion also stops the test before an unset result could be read.
    ASSERT_TRUE(ui().screen_to_local(element.transform(), {123.0f, 77.0f}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);

    EXPECT_FALSE(ui().move_to_screen_point(canvas_object.transform(), {0, 0}))
        << "the canvas itself has no parent rect to move in";
}

// The canvases are created in the order 5, -1, 0 and must be listed as -1, 0, 5.
TEST_F(Ui_layout, higher_sort_order_comes_later_whatever_the_creation_order) {
    platform::Game_object& top = make_canvas(5);
    platform::Game_object& bottom = make_canvas(-1);
    platform::Game_object& middle = make_canvas(0);
    ui().layout();
    // An assertion rather than an expectation, since the indexing below needs all three entries.
    ASSERT_EQ(ui().canvases().size(), 3u);
    EXPECT_EQ(&ui().canvases()[0]->game_object(), &bottom);
    EXPECT_EQ(&ui().canvases()[1]->game_object(), &middle);
    EXPECT_EQ(&ui().canvases()[2]->game_object(), &top);
    // A deactivated canvas leaves the list with the next layout.
    top.set_active(false);
    ui().layout();
    EXPECT_EQ(ui().canvases().size(), 2u);
}

}  // namespace
