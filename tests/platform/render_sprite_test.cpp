#include <glm/gtc/quaternion.hpp>

#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Sprite_renderer;

class Render_sprite : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        // 40 pixels per unit: edges of stretched pictures land within a pixel or two.
        open_target(400, 400);
        renderer().set_target_size(400, 400);
        write("sprites/quarters.svg", quarters_svg());
        write("sprites/white.svg", solid_svg("#ffffff"));
        // Sliced test picture: red corners 16 of 64 units, green edges, blue centre.
        write("sprites/frame.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
              "<rect x='0' y='0' width='64' height='64' fill='#00ff00'/>"
              "<rect x='16' y='16' width='32' height='32' fill='#0000ff'/>"
              "<rect x='0' y='0' width='16' height='16' fill='#ff0000'/>"
              "<rect x='48' y='0' width='16' height='16' fill='#ff0000'/>"
              "<rect x='0' y='48' width='16' height='16' fill='#ff0000'/>"
              "<rect x='48' y='48' width='16' height='16' fill='#ff0000'/></svg>");
        // Tiled test picture: red left half, blue right half.
        write("sprites/halves.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
              "<rect x='0' y='0' width='32' height='64' fill='#ff0000'/>"
              "<rect x='32' y='0' width='32' height='64' fill='#0000ff'/></svg>");
        load(
            "[quarters]\nfile = 'quarters.svg'\nsize = [2, 2]\n"
            "[corner_pivot]\nfile = 'quarters.svg'\nsize = [2, 2]\npivot = [0, 0]\n"
            "[white]\nfile = 'white.svg'\nsize = [1, 1]\n"
            "[frame]\nfile = 'frame.svg'\nsize = [1, 1]\nborder = [0.25, 0.25, 0.25, 0.25]\n"
            "[halves]\nfile = 'halves.svg'\nsize = [1, 1]\n");
    }

    Sprite_renderer& make(const char* name) {
        auto& r = harness->scene->create(name).add<Sprite_renderer>();
        r.sprite = sprite(name);
        return r;
    }

    /// Colours at the centres of the four quarters of a 2 × 2 picture centred at c:
    /// top-left, top-right, bottom-left, bottom-right.
    void expect_quarters(glm::vec2 c, SDL_Color tl, SDL_Color tr, SDL_Color bl, SDL_Color br) {
        EXPECT_TRUE(near_color(at(c + glm::vec2(-0.5f, 0.5f)), tl)) << "top-left";
        EXPECT_TRUE(near_color(at(c + glm::vec2(0.5f, 0.5f)), tr)) << "top-right";
        EXPECT_TRUE(near_color(at(c + glm::vec2(-0.5f, -0.5f)), bl)) << "bottom-left";
        EXPECT_TRUE(near_color(at(c + glm::vec2(0.5f, -0.5f)), br)) << "bottom-right";
    }
};

TEST_F(Render_sprite, FlipsMirrorsAndTurns) {
    struct Case {
        const char* what;
        bool flip_x, flip_y;
        glm::vec3 euler;  // degrees
        SDL_Color tl, tr, bl, br;
    };
    const Case cases[] = {
        {"as drawn", false, false, {0, 0, 0}, red, green, blue, white},
        {"flip x", true, false, {0, 0, 0}, green, red, white, blue},
        {"flip y", false, true, {0, 0, 0}, blue, white, red, green},
        {"flip both", true, true, {0, 0, 0}, white, blue, green, red},
        {"half turn about y mirrors like flip x",
         false,
         false,
         {0, 180, 0},
         green,
         red,
         white,
         blue},
        {"half turn about y undoes flip x", true, false, {0, 180, 0}, red, green, blue, white},
        {"quarter turn counter-clockwise", false, false, {0, 0, 90}, green, white, red, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite_renderer& r = make("quarters");
        r.flip_x = c.flip_x;
        r.flip_y = c.flip_y;
        r.transform().set_position({1.0f, -1.0f, 0.0f});
        r.transform().set_local_euler_angles(c.euler);
        draw();
        expect_quarters({1.0f, -1.0f}, c.tl, c.tr, c.bl, c.br);
        r.game_object().destroy();
        harness->frames(1);
    }
}

TEST_F(Render_sprite, PivotSizeAndParentScalePlaceThePicture) {
    Sprite_renderer& r = make("corner_pivot");
    auto& parent = harness->scene->create("parent");
    parent.transform().set_local_scale({1.5f, 1.5f, 1.0f});
    r.transform().set_parent(&parent.transform(), false);
    r.size = {2.0f, 1.0f};
    draw();
    // Pivot at the bottom-left corner: the picture covers x 0..3, y 0..1.5.
    EXPECT_TRUE(near_color(at({0.2f, 1.3f}), red));
    EXPECT_TRUE(near_color(at({2.8f, 1.3f}), green));
    EXPECT_TRUE(near_color(at({0.2f, 0.2f}), blue));
    EXPECT_TRUE(near_color(at({2.8f, 0.2f}), white));
    EXPECT_TRUE(near_color(at({-0.2f, 0.5f}), black));
    EXPECT_TRUE(near_color(at({3.2f, 0.5f}), black));
    EXPECT_TRUE(near_color(at({1.0f, 1.7f}), black));
}

TEST_F(Render_sprite, ColourTintsAndAlphaBlends) {
    Sprite_renderer& r = make("white");
    r.color = {1.0f, 0.5f, 0.0f, 1.0f};
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), {255, 128, 0, 255}));
    r.color = {1.0f, 1.0f, 1.0f, 0.5f};
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), {128, 128, 128, 255}));
    r.color.w = 0.0f;
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));
}

TEST_F(Render_sprite, SlicedKeepsCornersAtTheirSize) {
    // A 1 × 1 picture with 0.25 corners drawn 4 × 2, its bottom-left corner at (-2, -1).
    struct Case {
        glm::vec2 offset;  // from the bottom-left corner of the drawn rectangle
        SDL_Color sliced, simple;
    };
    // Stretched instead, the corners would be 1.0 across and 0.5 up. Points keep well away
    // from every edge in both modes: the software renderer samples a magnified texture up
    // to a texel off.
    const Case cases[] = {
        {{0.1f, 0.1f}, red, red},     // inside the corner either way
        {{0.6f, 0.1f}, green, red},   // bottom edge, or the stretched corner
        {{0.1f, 0.32f}, green, red},  // left edge, or the stretched corner
        {{3.9f, 1.9f}, red, red},     // the opposite corner
        {{3.6f, 1.9f}, green, red},   // top edge, or the stretched corner
        {{2.0f, 1.0f}, blue, blue},   // the centre
        {{1.6f, 0.3f}, blue, green},  // centre, or the stretched bottom edge
    };
    Sprite_renderer& r = make("frame");
    r.size = {4.0f, 2.0f};
    for (auto mode : {Sprite_renderer::Draw_mode::sliced, Sprite_renderer::Draw_mode::simple}) {
        r.draw_mode = mode;
        draw();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (mode == Sprite_renderer::Draw_mode::sliced ? "sliced" : "simple")
                         << " at " << c.offset.x << ", " << c.offset.y);
            const SDL_Color expected =
                mode == Sprite_renderer::Draw_mode::sliced ? c.sliced : c.simple;
            EXPECT_TRUE(near_color(at(glm::vec2(-2.0f, -1.0f) + c.offset), expected));
        }
    }
}

TEST_F(Render_sprite, SlicedSmallerThanItsCornersShrinksThem) {
    Sprite_renderer& r = make("frame");
    r.draw_mode = Sprite_renderer::Draw_mode::sliced;
    r.size = {0.25f, 1.0f};  // corners of 0.25 + 0.25 do not fit across 0.25
    draw();
    EXPECT_TRUE(near_color(at({-0.06f, -0.45f}), red));
    EXPECT_TRUE(near_color(at({0.06f, -0.45f}), red));
    EXPECT_TRUE(near_color(at({0.2f, -0.45f}), black));
}

TEST_F(Render_sprite, TiledRepeatsAndCropsTheLastTile) {
    Sprite_renderer& r = make("halves");
    r.draw_mode = Sprite_renderer::Draw_mode::tiled;
    r.size = {2.5f, 1.0f};
    r.sprite = sprite("halves");
    r.transform().set_position({1.25f, 0.0f, 0.0f});  // covers x 0..2.5
    draw();
    for (float x : {0.25f, 1.25f, 2.25f, 2.45f})
        EXPECT_TRUE(near_color(at({x, 0.0f}), red)) << "x = " << x;
    for (float x : {0.75f, 1.75f})
        EXPECT_TRUE(near_color(at({x, 0.0f}), blue)) << "x = " << x;
    EXPECT_TRUE(near_color(at({2.6f, 0.0f}), black));
}

}  // namespace
}  // namespace render_test
