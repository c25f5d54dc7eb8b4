// On SDL's software renderer, upright sprites may be drawn as rectangle copies instead of
// two filled triangles: the same picture (orientation, tint, coverage without gaps), far
// cheaper.

#include <vector>

#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Sprite_renderer;

class Render_copy : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/quarters.svg", quarters_svg());
        write("sprites/white.svg", solid_svg("#ffffff"));
        load(
            "[quarters]\nfile = 'quarters.svg'\nsize = [4, 4]\n"
            "[white]\nfile = 'white.svg'\nsize = [1, 1]\n");
    }
};

TEST_F(Render_copy, CopiedSpritesShowWhatTheFillShows) {
    struct Case {
        const char* what;
        bool flip_x, flip_y;
        glm::vec3 euler;
        glm::vec4 color;
    };
    const Case cases[] = {
        {"upright", false, false, {0, 0, 0}, glm::vec4(1.0f)},
        {"flipped across", true, false, {0, 0, 0}, glm::vec4(1.0f)},
        {"flipped upside down", false, true, {0, 0, 0}, glm::vec4(1.0f)},
        {"mirrored by a half turn", false, false, {0, 180, 0}, glm::vec4(1.0f)},
        {"tinted and half transparent", false, false, {0, 0, 0}, {1.0f, 0.5f, 0.5f, 0.5f}},
        {"turned: filled as before", false, false, {0, 0, 30}, glm::vec4(1.0f)},
    };
    // The quarters' centres and a point outside the sprite.
    const glm::vec2 probes[] = {
        {-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 3.0f}};
    auto& r = harness->scene->create("sprite").add<Sprite_renderer>();
    r.sprite = sprite("quarters");
    r.transform().set_position({0.3f, -0.2f, 0.0f});  // off the pixel grid
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.flip_x = c.flip_x;
        r.flip_y = c.flip_y;
        r.color = c.color;
        r.transform().set_local_euler_angles(c.euler);
        std::vector<SDL_Color> filled, copied;
        for (bool copy : {false, true}) {
            renderer().set_copy_upright_quads(copy);
            draw();
            for (glm::vec2 p : probes)
                (copy ? copied : filled).push_back(at(p + glm::vec2(0.3f, -0.2f)));
        }
        for (std::size_t i = 0; i < filled.size(); ++i)
            EXPECT_TRUE(near_color(copied[i], filled[i], 2)) << "probe " << i;
    }
}

TEST_F(Render_copy, TilesCopiedOffThePixelGridLeaveNoGap) {
    // Ten tiles of 1.05 world units (21 pixels) side by side from a fractional pixel: a copy
    // truncates its rectangle, which without whole-pixel corners opens a seam between two.
    camera->background_color = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 9; ++i) {
        auto& tile = harness->scene->create("tile").add<Sprite_renderer>();
        tile.sprite = sprite("white");
        tile.size = {1.05f, 1.05f};
        tile.transform().set_position({-4.5f + 1.05f * static_cast<float>(i) + 0.013f, 0.0f, 0.0f});
    }
    renderer().set_copy_upright_quads(true);
    draw();
    const int y = backend->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < backend->width(); ++x) {
        if (pixel(x, y).r > 128) {
            if (first < 0) first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    for (int x = first; x <= last; ++x)
        EXPECT_GT(pixel(x, y).r, 128) << "a gap at pixel " << x;
    EXPECT_NEAR(last - first + 1, 9 * 21, 1);
}

}  // namespace
}  // namespace render_test
