// A sample screen drawn headless and written to ui_look.png in the build folder, to look
// at the UI as a player would; its checks make sure the picture is not empty or garbled.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_system.h"
#include "support/harness.h"

namespace {

// Builds one screen from canvas, image and text objects, draws it once with the headless backend's
// renderer and reads single pixels back. Small helpers make the textures, sprites, colours and
// layout boxes, and two lambdas in the test hang them under a parent. Layout is in reference units
// with y up, while the checks count pixels from the top, so at half scale 120 units up means 60
// pixels less. The checks repeat that arithmetic by hand, so moving or resizing an element means
// reworking them too.
constexpr int width = 360;
constexpr int height = 640;

/// A rounded panel picture: night outline, a fill colour, transparent outside the corners.
SDL_Texture* make_panel(SDL_Renderer* renderer, Uint32 fill) {
    constexpr int n = 33;  // 32 texels and a spare row and column
    std::vector<Uint32> texels(n * n, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance outside a rounded square of corner radius 10.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, 10.0f, 22.0f);
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, 10.0f, 22.0f);
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            if (d > 10.0f) continue;
            texels[static_cast<std::size_t>(y * n + x)] = d > 7.0f ? 0xFF1D1B2Eu : fill;
        }
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    SDL_UpdateTexture(t, nullptr, texels.data(), n * 4);
    // Without blending the zero-alpha corners would be copied as they are instead of letting the
    // background through.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

platform::Sprite panel_sprite(SDL_Texture* texture) {
    platform::Sprite s;
    s.texture = texture;
    // The sprite covers 32 of the 33 texels, which leaves out the spare row and column.
    s.width = s.height = 32;
    s.world_size = {0.64f, 0.64f};
    // Borders are fractions of the sprite's size. Twelve texels hold the whole corner radius of
    // 10, so slicing stretches only straight edges and plain fill.
    s.border_left = s.border_right = s.border_top = s.border_bottom = 12.0f / 32.0f;
    return s;
}

// Takes 0xRRGGBB and ignores the top byte, since alpha comes separately: 0xFFD166 gives about (1,
// 0.82, 0.4).
glm::vec4 hex(Uint32 rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

platform::Rect_data anchored(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                             glm::vec2 pivot = {0.5f, 0.5f}) {
    platform::Rect_data r;
    // With both anchors on one point the parent's size adds nothing, so size_delta is the
    // element's own size and the position runs from that point to the pivot. Anchor and pivot {1,
    // 1} with position {-30, -30} put the box's top right corner 30 units inside the parent's.
    r.anchor_min = r.anchor_max = anchor;
    r.pivot = pivot;
    r.anchored_position = position;
    r.size_delta = size;
    return r;
}

TEST(Ui_look, sample_screen_is_written_and_shows_its_parts) {
    test::Harness harness;
    platform::Headless_backend backend(width, height, 1.0 / 60.0);
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    platform::Ui_system& ui = harness.engine.ui();
    ASSERT_TRUE(ui.load_font(platform::Ui_system::default_font_path(), error)) << error;
    SDL_Renderer* renderer = backend.renderer();
    SDL_Texture* wall = make_panel(renderer, 0xFF8A7BB8u);
    SDL_Texture* red = make_panel(renderer, 0xFFEF476Fu);
    // Images keep only a pointer to their sprite, so both sprites must live until the draw is
    // done.
    platform::Sprite panel = panel_sprite(wall);
    platform::Sprite button = panel_sprite(red);

    platform::Scene& scene = *harness.scene;
    platform::Game_object& canvas = scene.create("canvas");
    canvas.add<platform::Canvas>();
    auto& scaler = canvas.add<platform::Canvas_scaler>();
    scaler.reference_resolution = {720, 1280};  // scale 0.5 here

    auto add_image = [&](platform::Transform* parent, platform::Rect_data rect,
                         const platform::Sprite* sprite, glm::vec4 color) -> platform::Image& {
        platform::Game_object& o = scene.create("image", parent);
        o.transform().rect = rect;
        auto& image = o.add<platform::Image>();
        image.sprite = sprite;
        image.color = color;
        if (sprite) image.type = platform::Image_type::sliced;
        return image;
    };
    auto add_text = [&](platform::Transform* parent, platform::Rect_data rect, const char* text,
                        float size, platform::Text_alignment alignment,
                        glm::vec4 color) -> platform::Text& {
        platform::Game_object& o = scene.create("text", parent);
        o.transform().rect = rect;
        auto& label = o.add<platform::Text>();
        label.text = text;
        label.font_size = size;
        label.alignment = alignment;
        label.color = color;
        return label;
    };
    using A = platform::Text_alignment;
    // Anchors on opposite corners and no extra size make an element as large as its parent; the
    // background and the centred labels share this.
    platform::Rect_data full;
    full.anchor_min = {0, 0};
    full.anchor_max = {1, 1};
    full.size_delta = {0, 0};
    // Created before its siblings, which have to show on top of it.
    add_image(&canvas.transform(), full, nullptr, hex(0x1D1B2E));
    add_text(&canvas.transform(), anchored({0, 1}, {30, -30}, {660, 80}, {0, 1}), "Score 12345", 56,
             A::top_left, hex(0xFEFEFE));
    add_text(&canvas.transform(), anchored({1, 1}, {-30, -30}, {300, 80}, {1, 1}),
             "\xC2\xBD \xC3\x97 3", 56, A::top_right, hex(0xFFD166));

    platform::Image& window = add_image(
        &canvas.transform(), anchored({0.5f, 0.5f}, {0, 120}, {600, 420}), &panel, hex(0xFFFFFF));
    add_text(&window.transform(), full, "Round 3\r\n8 balls", 72, A::middle_center, hex(0xFEFEFE));

    // Three buttons in a row; the last one faded by its group.
    const char* labels[] = {"Play", "Home", "Off"};
    for (int i = 0; i < 3; ++i) {
        // Centres at -220, 0 and 220 units fall on pixel columns 70, 180 and 290, all on row 430,
        // and each button is 95 by 60 pixels.
        platform::Image& b = add_image(
            &canvas.transform(),
            anchored({0.5f, 0.5f}, {-220.0f + 220.0f * static_cast<float>(i), -220}, {190, 120}),
            &button, hex(0xFFFFFF));
        add_text(&b.transform(), full, labels[i], 48, A::middle_center, hex(0xFEFEFE));
        if (i == 2) b.game_object().add<platform::Canvas_group>().alpha = 0.4f;
    }
    // A tilted sticker, as the chest screen turns its pictures.
    platform::Image& tilted = add_image(
        &canvas.transform(), anchored({0.5f, 0}, {0, 260}, {300, 110}), &panel, hex(0xFFC300));
    tilted.transform().set_local_euler_angles({0, 0, 12});
    add_text(&tilted.transform(), full, "New!", 56, A::middle_center, hex(0x1D1B2E));

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ui.draw(renderer, width, height);
    const std::string path = std::string(SPOOKBALL_TEST_HELPERS) + "/ui_look.png";
    // Saved ahead of the pixel checks, so a failing one still leaves a picture to look at.
    ASSERT_TRUE(backend.save_png(path, error)) << error;

    // Night background where nothing else is; the window's outline and fill; white ink
    // of the banner in the window's middle; the faded button darker than the first.
    auto at = [&](int x, int y_from_top) {
        SDL_Rect one{x, y_from_top, 1, 1};
        Uint32 v = 0;
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        return v & 0x00FFFFFFu;
    };
    EXPECT_EQ(at(5, 300), 0x1D1B2Eu);
    // The window's centre is 60 pixels above the screen's and its half height is 105, so its top
    // edge is at row 155 and this looks two pixels below it.
    EXPECT_EQ(at(180, 320 - 60 - 105 + 2), 0x1D1B2Eu) << "window outline along its top";
    EXPECT_EQ(at(45, 260), 0x8A7BB8u) << "window fill inside its left edge";
    int white_ink = 0;
    for (int x = 60; x < 300; ++x)
        for (int y = 180; y < 340; ++y)
            if (at(x, y) == 0xFEFEFEu) ++white_ink;
    EXPECT_GT(white_ink, 200) << "the banner's letters";
    EXPECT_EQ(at(180 - 110 - 40, 430), 0xEF476Fu) << "first button's fill";
    // Mirrors the first button's sample. At alpha 0.4 red should come to about 0.4 × 239 + 0.6 ×
    // 29 = 113, so the bounds only ask for a value strictly between background and full fill.
    const Uint32 faded = at(180 + 110 + 40, 430);
    EXPECT_LT((faded >> 16) & 0xFF, 0xEFu);
    EXPECT_GT((faded >> 16) & 0xFF, 0x1Du);
}

}  // namespace
