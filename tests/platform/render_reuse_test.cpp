// A frame that shows what the last drawn one showed is not drawn again (a window keeps its
// picture); any change to what is seen draws it, and a frame held back and then drawn is
// the same picture as one drawn directly.

#include <functional>
#include <vector>

#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Sorting_layer;
using platform::Sprite_renderer;

// A scene with something to get wrong when a frame is held and drawn later: an opaque red square,
// overlapped by a turned, translucent picture on a higher sorting layer. The scribble helpers
// reveal whether draw() touched the target at all, independently of what the renderer reports
// about itself.
class Render_reuse : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/red.svg", solid_svg("#ff0000"));
        write("sprites/quarters.svg", quarters_svg());
        load(
            "[red]\nfile = 'red.svg'\nsize = [2, 2]\n"
            "[quarters]\nfile = 'quarters.svg'\nsize = [3, 3]\n");
        square = &harness->scene->create("square").add<Sprite_renderer>();
        square->sprite = sprite("red");
        picture = &harness->scene->create("picture").add<Sprite_renderer>();
        picture->sprite = sprite("quarters");
        picture->transform().set_position({2.0f, 1.0f, 0.0f});
        picture->transform().set_local_euler_angles({0.0f, 0.0f, 30.0f});
        picture->color = {1.0f, 1.0f, 1.0f, 0.6f};
        picture->sorting_layer = Sorting_layer::characters;
    }

    /// Every pixel of the target, RGBA.
    std::vector<Uint8> pixels() {
        // Four bytes a pixel in rows without padding: 200 × 200 × 4 = 160000 bytes here, with a
        // pitch of 800. The null rectangle below means the whole target.
        std::vector<Uint8> all(static_cast<std::size_t>(backend->width() * backend->height() * 4));
        SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, all.data(),
                             backend->width() * 4);
        return all;
    }

    /// Paints one pixel of the target magenta behind the renderer's back.
    void scribble() {
        // Pixel (0, 0) shows only background in this scene, and no background used here is
        // magenta, so a drawn frame wipes the mark while a reused one leaves it.
        SDL_SetRenderDrawColor(backend->renderer(), 255, 0, 255, 255);
        SDL_RenderDrawPoint(backend->renderer(), 0, 0);
    }
    bool scribbled() {
        const SDL_Color c = pixel(0, 0);
        return c.r == 255 && c.g == 0 && c.b == 255;
    }

    Sprite_renderer* square = nullptr;
    Sprite_renderer* picture = nullptr;
};

// The steps run in order on one scene and their changes add up: each expectation is relative to
// the last frame drawn, so moving or removing a step alters what the following ones mean.
TEST_F(Render_reuse, OnlyAFrameThatChangesNothingIsReused) {
    renderer().set_reuse_unchanged_frames(true);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool reused;
    };
    const std::vector<Step> steps = {
        {"the first frame", [] {}, false},
        {"the same frame again", [] {}, true},
        {"and again", [] {}, true},
        {"a sprite's colour",
         [&] {
             square->color = {1.0f, 1.0f, 1.0f, 0.5f};
         },
         false},
        {"standing still after it", [] {}, true},
        {"a sprite moved",
         [&] {
             square->transform().set_position({0.5f, 0.0f, 0.0f});
         },
         false},
        {"a sprite turned",
         [&] {
             picture->transform().set_local_euler_angles({0, 0, 31});
         },
         false},
        {"a sprite hidden", [&] { square->set_enabled(false); }, false},
        {"the background",
         [&] {
             camera->background_color = {0.0f, 0.0f, 1.0f, 1.0f};
         },
         false},
        {"the world's tint",
         [&] {
             renderer().world_material()->set_color({1, 1, 1, 0.5f});
         },
         false},
        {"a batched overlay that adds nothing",
         [&] { renderer().add_overlay([](SDL_Renderer*, int, int) {}, true); }, true},
        {"a forced redraw", [&] { renderer().force_redraw(); }, false},
        {"still again", [] {}, true},
        {"reuse switched off", [&] { renderer().set_reuse_unchanged_frames(false); }, false},
        {"reuse on: the first frame draws", [&] { renderer().set_reuse_unchanged_frames(true); },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The change comes first, then the mark, then the draw; marking after the draw would make
        // every frame look reused.
        step.change();
        scribble();
        draw();
        EXPECT_EQ(renderer().last_frame_reused(), step.reused);
        EXPECT_EQ(scribbled(), step.reused) << "a reused frame leaves the target as it was";
    }
}

TEST_F(Render_reuse, AHeldFrameIsDrawnAsADirectOneAndRawOverlaysDrawOverIt) {
    // An overlay that draws with SDL's own calls, over what it sees below it.
    SDL_Color seen_below{0, 0, 0, 0};
    // Registered without the batched flag, unlike the overlay in the test above, so it runs on
    // every frame. It captures a local by reference and must not be called once this test's body
    // has returned.
    renderer().add_overlay([&](SDL_Renderer* target, int, int) {
        // Reading the target from inside the overlay shows what has really been drawn by then.
        // Pixel (100, 100) is the centre, covered by the red square and clear of the turned
        // picture.
        seen_below = pixel(100, 100);
        SDL_SetRenderDrawColor(target, 0, 255, 0, 255);
        SDL_Rect corner{0, 0, 10, 10};
        SDL_RenderFillRect(target, &corner);
    });
    draw();
    // The reference is taken before reuse is switched on and includes the overlay's green corner.
    const std::vector<Uint8> direct = pixels();
    EXPECT_TRUE(near_color(seen_below, red)) << "drawn directly";

    renderer().set_reuse_unchanged_frames(true);
    // Nothing changes between the two rounds, so the second would qualify for reuse if the overlay
    // did not prevent it.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Reset so that a red seen in an earlier draw cannot satisfy the check below.
        seen_below = {0, 0, 0, 0};
        scribble();
        draw();
        EXPECT_FALSE(renderer().last_frame_reused()) << "an overlay of its own draws every frame";
        EXPECT_TRUE(near_color(seen_below, red)) << "the world is drawn before the overlay";
        // Compared byte for byte with no tolerance: holding a frame back may not alter even the
        // rounding of the blended picture.
        EXPECT_TRUE(pixels() == direct) << "the same picture as drawn directly";
    }
}

}  // namespace
}  // namespace render_test
