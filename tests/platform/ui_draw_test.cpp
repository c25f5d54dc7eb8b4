// What images and canvas groups put on the screen, read back from the software renderer.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/sprite.h"
#include "ui_support.h"

namespace {

using ui_test::box;
using ui_test::Rgb;

const Rgb black{0, 0, 0};
const Rgb white{255, 255, 255};
const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};
const Rgb blue{0, 0, 255};
const Rgb yellow{255, 255, 0};

// Packs an opaque colour in the layout of SDL_PIXELFORMAT_ARGB8888, alpha in the top byte, which
// is the format make_sprite gives its textures.
Uint32 argb(Rgb c) {
    return 0xFF000000u | (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) |
           static_cast<Uint32>(c.b);
}

class Ui_draw : public ui_test::Fixture {
protected:
    /// A sprite over a w × h picture given as rows of colours, top row first. Its texture
    /// has a spare magenta column and row, as atlas pages keep room between pictures.
    platform::Sprite make_sprite(int w, int h, const std::vector<Rgb>& texels) {
        // The spare column and row sit to the right and at the bottom, so the picture itself
        // starts at texel (0,0) and the sprite's x and y can keep their defaults.
        const int tw = w + 1, th = h + 1;
        SDL_Texture* t = SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, tw, th);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        // Filling with magenta first means that sampling past the picture's right or bottom edge
        // brings in a colour that none of the tests expect.
        std::vector<Uint32> pixels(static_cast<std::size_t>(tw * th), argb({255, 0, 255}));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y * tw + x)] =
                    argb(texels[static_cast<std::size_t>(y * w + x)]);
        // SDL wants the pitch in bytes: tw pixels of four bytes each, counting the spare column.
        SDL_UpdateTexture(t, nullptr, pixels.data(), tw * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        platform::Sprite s;
        s.texture = t;
        s.width = w;
        s.height = h;
        return s;
    }

    /// A 2 × 2 picture: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    platform::Sprite quadrants() { return make_sprite(2, 2, {red, green, blue, yellow}); }

    // Coordinates count from the bottom left of the screen, y upwards, like the boxes the tests
    // lay out. The check is not fatal, so one run reports each wrong pixel of a picture, and the
    // tolerance leaves room for rounding in colour arithmetic.
    void expect_pixel(int x, int y, Rgb expected, const char* what, int tolerance = 3) {
        const Rgb got = pixel(x, y);
        EXPECT_TRUE(ui_test::near(got, expected, tolerance))
            << what << " at (" << x << ", " << y << "): got " << got << ", expected " << expected;
    }
};

TEST_F(Ui_draw, plain_image_fills_exactly_its_rect) {
    platform::Game_object& canvas = make_canvas();
    make_image(canvas, box(100, 50, 40, 30), {1, 0, 0, 1});
    draw();
    // A box 40 wide from x = 100 covers pixels 100 to 139, and 30 tall from y = 50 covers 50 to
    // 79. The probes sit on the last pixel inside and the first one outside, so an error of a
    // single pixel fails.
    expect_pixel(100, 50, red, "bottom-left texel");
    expect_pixel(139, 79, red, "top-right texel");
    expect_pixel(99, 60, black, "left of it");
    expect_pixel(140, 60, black, "right of it");
    expect_pixel(120, 49, black, "below it");
    expect_pixel(120, 80, black, "above it");
}

TEST_F(Ui_draw, sprite_is_drawn_upright_from_its_region) {
    platform::Game_object& canvas = make_canvas();
    platform::Sprite whole = quadrants();
    platform::Image& image = make_image(canvas, box(0, 0, 200, 200));
    // The image holds a pointer to the sprite, so the sprite has to outlive the draws that use it.
    // Changing `whole` would change the picture too, which is why the region below is cut from a
    // copy.
    image.sprite = &whole;
    draw();
    // Texture rows run downwards and screen y runs upwards. A missing flip would swap red with
    // blue and green with yellow.
    expect_pixel(50, 150, red, "top-left quarter");
    expect_pixel(150, 150, green, "top-right quarter");
    expect_pixel(50, 50, blue, "bottom-left quarter");
    expect_pixel(150, 50, yellow, "bottom-right quarter");

    // A region of one texel: the bottom-right one.
    platform::Sprite corner = whole;
    // Region coordinates count from the top left of the texture, so (1,1) is the bottom-right
    // texel, yellow. Its neighbours to the right and below are the magenta spare ones, so a region
    // that is too large also shows.
    corner.x = 1;
    corner.y = 1;
    corner.width = corner.height = 1;
    // The override wins over `sprite` while it is set, and clearing it brings the first sprite
    // back.
    image.override_sprite = &corner;
    draw();
    expect_pixel(20, 180, yellow, "override sprite, whole rect");
    expect_pixel(180, 20, yellow, "override sprite, whole rect");
    image.override_sprite = nullptr;
    image.color = {1, 1, 1, 1};
    image.set_enabled(false);
    draw();
    expect_pixel(50, 150, black, "a disabled image draws nothing");
}

TEST_F(Ui_draw, turned_and_mirrored_sprites_keep_their_picture) {
    platform::Game_object& canvas = make_canvas();
    platform::Sprite s = quadrants();
    // With just a size given, the rect is centred on the 400 × 300 screen and covers x 100 to 300
    // and y 50 to 250. Being square, it covers the same pixels after each of the turns below.
    platform::Rect_data centred;
    centred.size_delta = {200, 200};
    platform::Image& image = make_image(canvas, centred);
    image.sprite = &s;
    platform::Transform& t = image.game_object().transform();

    struct Case {
        const char* what;
        glm::vec3 euler;
        Rgb top_left, top_right, bottom_left, bottom_right;
    };
    // Positive z turns counter-clockwise, so after a quarter turn the former top right, green, is
    // at the top left and the former top left, red, is at the bottom left. Mirroring about y swaps
    // left and right and keeps the rows.
    const Case cases[] = {
        {"quarter turn", {0, 0, 90}, green, yellow, red, blue},
        {"half turn", {0, 0, 180}, yellow, blue, green, red},
        {"mirrored about y", {0, 180, 0}, green, red, yellow, blue},
    };
    for (const Case& c : cases) {
        // This replaces the previous rotation instead of adding to it, so the cases don't depend
        // on their order.
        t.set_local_euler_angles(c.euler);
        draw();
        expect_pixel(150, 200, c.top_left, c.what);
        expect_pixel(250, 200, c.top_right, c.what);
        expect_pixel(150, 100, c.bottom_left, c.what);
        expect_pixel(250, 100, c.bottom_right, c.what);
        // Near the picture's edges too: no texel is lost or doubled by a turn.
        expect_pixel(103, 247, c.top_left, c.what);
        expect_pixel(297, 53, c.bottom_right, c.what);
        // Columns 197 and 203 lie three pixels either side of the split at x = 200, so a picture
        // shifted by a few pixels is caught here even when the quarter centres look right.
        expect_pixel(197, 247, c.top_left, c.what);
        expect_pixel(203, 247, c.top_right, c.what);
    }
}

TEST_F(Ui_draw, tint_multiplies_the_sprite) {
    platform::Game_object& canvas = make_canvas();
    platform::Sprite s = make_sprite(1, 1, {white});
    platform::Image& image = make_image(canvas, box(0, 0, 50, 50), {1, 0.5f, 0, 1});
    image.sprite = &s;
    draw();
    // Each channel is multiplied on its own: 255 × 1, 255 × 0.5 = 127.5, rounded to 128, and 255 ×
    // 0.
    expect_pixel(25, 25, Rgb{255, 128, 0}, "orange tint");
}

TEST_F(Ui_draw, sliced_image_keeps_its_corners_and_stretches_the_rest) {
    // 3 × 3 texels: red corners, green edges, blue centre; borders one texel (a third).
    platform::Game_object& canvas_object = make_canvas();
    canvas_object.add<platform::Canvas_scaler>().reference_resolution = {400, 300};  // scale 1
    platform::Sprite s = make_sprite(3, 3, {red, green, red, green, blue, green, red, green, red});
    s.world_size = {0.6f, 0.6f};  // 60 units at 100 units per world unit: 20-unit borders
    // Borders are fractions of the sprite, not pixels: a third of 60 units is 20. The box runs
    // from 50 to 350 across and 50 to 150 up, so the left corners end at x = 70 and the right ones
    // start at x = 330.
    s.border_left = s.border_right = s.border_top = s.border_bottom = 1.0f / 3.0f;
    platform::Image& image = make_image(canvas_object, box(50, 50, 300, 100));
    image.sprite = &s;
    image.type = platform::Image_type::sliced;
    draw();
    expect_pixel(55, 55, red, "bottom-left corner");
    expect_pixel(344, 144, red, "top-right corner");
    // Two pixels either side of the split keep the probes clear of rounding at the line itself.
    expect_pixel(70 - 2, 55, red, "corner is 20 wide");
    expect_pixel(70 + 2, 55, green, "bottom edge starts after it");
    expect_pixel(200, 55, green, "bottom edge");
    expect_pixel(55, 100, green, "left edge");
    expect_pixel(200, 100, blue, "centre");

    image.fill_center = false;
    draw();
    expect_pixel(200, 100, black, "centre left out");
    expect_pixel(55, 100, green, "edges still drawn");

    // Narrower than its two borders: they shrink in proportion and meet in the middle.
    image.fill_center = true;
    // Across, the borders need 40 units and get 20, so each is halved to 10 and the corners cover
    // 50 to 60 and 60 to 70. Upwards, 100 still holds both, so the corners stay 20 tall and y =
    // 100 is in the side edges.
    image.game_object().transform().rect.size_delta = {20, 100};
    draw();
    expect_pixel(52, 55, red, "shrunk corner");
    expect_pixel(67, 55, red, "shrunk corner, right");
    expect_pixel(60, 100, green, "edges meet");
}

TEST_F(Ui_draw, sliced_pieces_meet_without_gaps_at_any_scale) {
    // At a canvas scale that puts the split lines inside pixels, the nine pieces must still
    // cover the rect: a rasteriser leaves a hairline of background between pieces otherwise.
    platform::Game_object& canvas_object = make_canvas();
    // 400 / 547 and 300 / 410.25 are both about 0.731, so width and height give the same scale. A
    // 20-unit border becomes about 14.6 pixels, which puts the splits inside pixels.
    canvas_object.add<platform::Canvas_scaler>().reference_resolution = {547.0f, 410.25f};
    // With nine blue texels, each piece has the same colour and any dark pixel inside must be
    // background.
    platform::Sprite s = make_sprite(3, 3, std::vector<Rgb>(9, blue));
    s.world_size = {0.6f, 0.6f};
    s.border_left = s.border_right = s.border_top = s.border_bottom = 1.0f / 3.0f;
    platform::Image& image = make_image(canvas_object, box(63.3f, 41.7f, 277.7f, 131.1f));
    image.sprite = &s;
    image.type = platform::Image_type::sliced;
    // Under a scaled parent (a window popping in) the split lines land on pixel lines only
    // up to rounding errors, which must not open a gap either.
    platform::Transform& parent = image.transform();
    // The nested image is a child of the outer one, so one scale set on the parent moves the split
    // lines of both.
    platform::Game_object& inner =
        make_element(image.game_object(), box(10.3f, 7.9f, 180.0f, 60.0f));
    platform::Image& nested = inner.add<platform::Image>();
    nested.sprite = &s;
    nested.type = platform::Image_type::sliced;
    for (const float scale : {1.0f, 0.3f, 0.77f, 1.0f / 3.0f, 0.9f, 1.25f}) {
        // The small uneven shifts carry the nested image's edges across different fractions of a
        // pixel, since a gap may open at one alignment and not at another.
        for (int step = 0; step < 8; ++step) {
            parent.set_local_scale(glm::vec3(scale));
            inner.transform().rect.anchored_position = {10.3f + 0.37f * step, 7.9f + 0.41f * step};
            // Draw first: the nodes read below must hold the rects and matrices of this step, not
            // of the one before.
            draw();
            for (const platform::Image* drawn : {&image, &nested}) {
                const platform::Ui_node* node = ui().find_node(drawn->transform());
                ASSERT_NE(node, nullptr);
                // The third component of 1 makes the matrix apply its translation as well as its
                // scale.
                const glm::vec2 lo = node->to_screen * glm::vec3(node->rect.min(), 1.0f);
                const glm::vec2 hi = node->to_screen * glm::vec3(node->rect.max(), 1.0f);
                // The scan leaves out partly covered edge pixels and one more pixel on each side.
                // At scale 1 the outer image spans about 46.3 to 249.4 across, so columns 48 to
                // 247 are scanned. Taking min and max first keeps the range the right way round if
                // the matrix flips an axis.
                const int x0 = static_cast<int>(std::ceil(std::min(lo.x, hi.x))) + 1;
                const int x1 = static_cast<int>(std::floor(std::max(lo.x, hi.x))) - 2;
                const int y0 = static_cast<int>(std::ceil(std::min(lo.y, hi.y))) + 1;
                const int y1 = static_cast<int>(std::floor(std::max(lo.y, hi.y))) - 2;
                // Counting first gives one failure per image and step instead of one per pixel.
                int gaps = 0;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (pixel(x, y).b < 128) ++gaps;
                EXPECT_EQ(gaps, 0) << "background pixels inside the sliced image at scale " << scale
                                   << ", step " << step;
            }
        }
    }
}

TEST_F(Ui_draw, preserve_aspect_fits_and_places_by_pivot) {
    platform::Game_object& canvas = make_canvas();
    platform::Sprite s = make_sprite(2, 1, {red, red});
    platform::Image& image = make_image(canvas, box(100, 100, 100, 100));
    image.sprite = &s;
    image.preserve_aspect = true;
    auto& rect = image.game_object().transform().rect;

    struct Case {
        glm::vec2 pivot;
        int bottom;  // first row drawn, 50 rows tall
    };
    // A 2 × 1 picture in a 100 × 100 box fits at 100 × 50. The pivot shares out the 50 spare rows:
    // the first row is 100 + 50 × pivot.y, so 100, 125 and 150.
    for (const Case c : {Case{{0, 0}, 100}, Case{{0.5f, 0.5f}, 125}, Case{{1, 1}, 150}}) {
        rect.pivot = c.pivot;
        // Changing the pivot alone would move the box, so the position moves along by pivot ×
        // size.
        rect.anchored_position = glm::vec2(100, 100) + c.pivot * 100.0f;  // same box
        draw();
        expect_pixel(150, c.bottom, red, "first row");
        expect_pixel(150, c.bottom + 49, red, "last row");
        expect_pixel(150, c.bottom - 1, black, "below");
        expect_pixel(150, c.bottom + 50, black, "above");
        expect_pixel(100, c.bottom + 25, red, "full width");
        expect_pixel(199, c.bottom + 25, red, "full width");
    }
}

TEST_F(Ui_draw, canvas_group_alpha_multiplies_what_is_drawn_below_it) {
    platform::Game_object& canvas = make_canvas();
    platform::Game_object& window = make_element(canvas, box(0, 0, 400, 300));
    auto& outer = window.add<platform::Canvas_group>();
    outer.alpha = 0.5f;
    make_image(window, box(0, 0, 100, 100));
    // The second group sits inside the first and starts at x = 200, so its image covers 200 to 300
    // on the screen.
    platform::Game_object& inner_panel = make_element(window, box(200, 0, 200, 300));
    auto& inner = inner_panel.add<platform::Canvas_group>();
    inner.alpha = 0.5f;
    make_image(inner_panel, box(0, 0, 100, 100), {1, 1, 1, 0.5f});
    make_image(canvas, box(0, 200, 100, 100));  // outside both groups
    draw();
    // White over a black background shows the final alpha directly: 0.5 gives 128, and 0.5 × 0.5 ×
    // 0.5 = 0.125 gives 32. The tolerance is tighter because a wrong factor should not pass as
    // rounding.
    expect_pixel(50, 50, Rgb{128, 128, 128}, "half", 2);
    expect_pixel(250, 50, Rgb{32, 32, 32}, "group × group × colour alpha", 2);
    expect_pixel(50, 250, white, "outside the groups");

    outer.set_enabled(false);
    draw();
    expect_pixel(50, 50, white, "a disabled group does not fade");
    outer.set_enabled(true);
    outer.alpha = 0.0f;
    draw();
    expect_pixel(50, 50, black, "alpha 0 hides");
    expect_pixel(250, 50, black, "alpha 0 hides nested too");
}

TEST_F(Ui_draw, draw_order_follows_hierarchy_and_canvas_sort_order) {
    // The canvas with the higher order is created first, so drawing in creation order would put it
    // underneath and fail the first probe.
    platform::Game_object& high = make_canvas(2);
    platform::Game_object& low = make_canvas(1);
    make_image(high, box(0, 0, 50, 50), {1, 0, 0, 1});
    platform::Image& parent = make_image(low, box(0, 0, 100, 100), {0, 1, 0, 1});
    // The child covers 60 to 80 inside its parent. The next image starts at 90 and overlaps the
    // parent's last ten pixels, where (95,95) is probed.
    make_image(parent.game_object(), box(60, 60, 20, 20), {0, 0, 1, 1});
    make_image(low, box(90, 90, 50, 50), {1, 1, 0, 1});
    draw();
    expect_pixel(10, 10, red, "higher sort order on top");
    expect_pixel(70, 70, blue, "child over parent");
    expect_pixel(95, 95, yellow, "later sibling over earlier one");
    // Order 0 is below the other canvas's 1, so green now covers the red image at the same pixel.
    high.get<platform::Canvas>()->sort_order = 0;
    draw();
    expect_pixel(10, 10, green, "sort order changes take effect at once");
}

TEST_F(Ui_draw, rotated_image_is_drawn_turned) {
    platform::Game_object& canvas = make_canvas();
    platform::Rect_data bar;  // 200 × 20, centred, turned upright
    // Lying flat, the bar covers x 100 to 300 and y 140 to 160; upright, x 190 to 210 and y 50 to
    // 250. The first two probes are lit just after the turn, the last just before it.
    bar.size_delta = {200, 20};
    platform::Image& image = make_image(canvas, bar, {1, 1, 1, 1});
    image.game_object().transform().set_local_euler_angles({0, 0, 90});
    draw();
    expect_pixel(200, 240, white, "upright bar, top");
    expect_pixel(200, 60, white, "upright bar, bottom");
    expect_pixel(280, 150, black, "where it lay before turning");
}

}  // namespace
