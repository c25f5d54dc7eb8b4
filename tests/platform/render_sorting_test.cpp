/*
 * Checks which of several overlapping sprites ends up on top, and what a draw shows around them.
 * The tests stack red and green squares on the same spot, draw, and read back a pixel there, so
 * the colour found names the winner. Others change order, visibility or camera between draws,
 * since each draw must reflect the current state. The last one counts geometry calls instead of
 * reading colours.
 */
#include "platform/sprite_renderer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Sorting_layer;
using platform::Sprite_renderer;

class Render_sorting : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/red.svg", solid_svg("#ff0000"));
        write("sprites/green.svg", solid_svg("#00ff00"));
        load(
            "[red]\nfile = 'red.svg'\nsize = [2, 2]\n[green]\nfile = 'green.svg'\nsize = [2, 2]\n");
    }

    // Nothing moves the new object, so every square covers the origin and hides those below it.
    // The returned reference lets a test change the renderer between draws.
    Sprite_renderer& square(const char* sprite_name, Sorting_layer layer, int order) {
        auto& r = harness->scene->create(sprite_name).add<Sprite_renderer>();
        r.sprite = sprite(sprite_name);
        r.sorting_layer = layer;
        r.sorting_order = order;
        return r;
    }
};

TEST_F(Render_sorting, LayerBeatsOrderBeatsCreation) {
    struct Case {
        const char* what;
        Sorting_layer first_layer;
        int first_order;
        Sorting_layer second_layer;
        int second_order;
        bool first_on_top;
    };
    // The first square is red and the second green in each row. Layer is compared before order:
    // characters at -100 still covers default_ at 100, so red is expected.
    const Case cases[] = {
        {"same layer and order: the later one", Sorting_layer::default_, 0, Sorting_layer::default_,
         0, false},
        {"higher order wins over creation", Sorting_layer::default_, 1, Sorting_layer::default_, 0,
         true},
        {"negative orders compare as numbers", Sorting_layer::default_, -5, Sorting_layer::default_,
         -6, true},
        {"a later layer wins over a higher order", Sorting_layer::characters, -100,
         Sorting_layer::default_, 100, true},
        {"floor is under everything", Sorting_layer::floor, 50, Sorting_layer::default_, -50,
         false},
        {"overlay is over everything", Sorting_layer::overlay, 0, Sorting_layer::effect, 9, true},
        {"the trail sits between default and characters", Sorting_layer::ball_trail, 0,
         Sorting_layer::characters, -9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite_renderer& first = square("red", c.first_layer, c.first_order);
        Sprite_renderer& second = square("green", c.second_layer, c.second_order);
        draw();
        EXPECT_TRUE(near_color(at({0.0f, 0.0f}), c.first_on_top ? red : green));
        // Both squares must be gone before the next case, or they would be sorted in with its
        // pair.
        first.game_object().destroy();
        second.game_object().destroy();
        harness->frames(1);
    }
}

// Equal keys put the later green square on top. Raising red to 1 must then win with no new object
// made, so a sort order remembered from creation would fail here.
TEST_F(Render_sorting, OrderChangedAfterCreationTakesEffect) {
    Sprite_renderer& first = square("red", Sorting_layer::default_, 0);
    square("green", Sorting_layer::default_, 0);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), green));
    first.sorting_order = 1;
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), red));
}

// The two ways of hiding are mixed: green is disabled, then red's object is deactivated, leaving
// only the black clear. Enabling green again must bring it back while red stays hidden.
TEST_F(Render_sorting, InactiveOrDisabledRenderersAreNotDrawn) {
    Sprite_renderer& below = square("red", Sorting_layer::default_, 0);
    Sprite_renderer& above = square("green", Sorting_layer::default_, 1);
    above.set_enabled(false);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), red));
    below.game_object().set_active(false);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));
    above.set_enabled(true);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), green));
}

TEST_F(Render_sorting, ClearsToTheCameraBackgroundAndDrawsOverlaysLast) {
    camera->background_color = {0.0f, 0.0f, 1.0f, 1.0f};
    square("red", Sorting_layer::overlay, 1000);
    SDL_Color seen_by_overlay{0, 0, 0, 0};
    int overlay_w = 0, overlay_h = 0, calls = 0;
    // The callback samples the centre before painting its own corner, so finding red there proves
    // that even an overlay-layer sprite of order 1000 is already drawn.
    const int id = renderer().add_overlay([&](SDL_Renderer* target, int w, int h) {
        ++calls;
        overlay_w = w;
        overlay_h = h;
        seen_by_overlay = pixel(100, 100);
        SDL_SetRenderDrawColor(target, 0, 255, 0, 255);
        SDL_Rect corner{0, 0, 10, 10};
        SDL_RenderFillRect(target, &corner);
    });
    draw();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlay_w, 200);
    EXPECT_EQ(overlay_h, 200);
    EXPECT_TRUE(near_color(seen_by_overlay, red)) << "the world is drawn before the overlay";
    EXPECT_TRUE(near_color(pixel(5, 5), green));
    EXPECT_TRUE(near_color(pixel(150, 20), blue));

    // With the overlay gone, the next clear must turn the corner blue again and the count must
    // stay at 1.
    renderer().remove_overlay(id);
    draw();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(near_color(pixel(5, 5), blue));
}

TEST_F(Render_sorting, WithoutACameraOnlyTheNightAndOverlaysAreDrawn) {
    square("red", Sorting_layer::default_, 0);
    int calls = 0;
    renderer().add_overlay([&](SDL_Renderer*, int, int) { ++calls; });
    camera_object->set_active(false);
    EXPECT_EQ(platform::Camera::main(), nullptr);
    draw();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(near_color(pixel(100, 100), {0x1d, 0x1b, 0x2e, 255}, 2));
}

TEST_F(Render_sorting, ConsecutiveDrawsOfOneAtlasShareOneGeometryCall) {
    // Orders 0 to 19 alternate the two sprites, so a batch that broke at each change of sprite
    // would need 20 calls.
    for (int i = 0; i < 20; ++i)
        square(i % 2 ? "red" : "green", Sorting_layer::default_, i);
    draw();
    EXPECT_EQ(renderer().last_draw_calls(), 1);
}

}  // namespace
}  // namespace render_test
