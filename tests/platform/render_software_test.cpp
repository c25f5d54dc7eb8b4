// SDL's software renderer (the headless target, and the fallback without a GPU) with the
// geometry that made it read texels far outside its texture: large triangles sampled deep
// in a big atlas page, and triangles reaching far beyond the screen.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry_guard.h"
#include "platform/headless_backend.h"
#include "platform/render_context.h"

namespace {

constexpr SDL_Color white{255, 255, 255, 255};
constexpr Uint32 red = 0xFF0000FFu;  // RGBA32 words as SDL lays them out on little endian
constexpr int page_width = 4096, page_height = 2048;

/// A rectangle of texels in the test page, and the colour it holds.
struct Patch {
    int x, y, w, h;
    Uint32 rgba;  // SDL_PIXELFORMAT_RGBA32
};
// Deep in the page, where a texel row times a large triangle's area overflows an int.
constexpr Patch green_patch{0, 1200, 192, 500, 0xFF00FF00u};
// Half-transparent white, to show pieces that overlap (brighter) or leave gaps (darker).
constexpr Patch glass_patch{2000, 1800, 600, 248, 0x80FFFFFFu};

/// A software target of the given size and a 4096 × 2048 texture, red but for the patches.
class Software_target {
public:
    Software_target(int width, int height) : backend(width, height, 1.0 / 60.0) {
        std::string error;
        EXPECT_TRUE(backend.open(error)) << error;
        std::vector<Uint32> texels(static_cast<std::size_t>(page_width) * page_height, red);
        for (const Patch& p : {green_patch, glass_patch})
            for (int y = p.y; y < p.y + p.h; ++y)
                for (int x = p.x; x < p.x + p.w; ++x)
                    texels[static_cast<std::size_t>(y) * page_width + x] = p.rgba;
        page = SDL_CreateTexture(backend.renderer(), SDL_PIXELFORMAT_RGBA32,
                                 SDL_TEXTUREACCESS_STATIC, page_width, page_height);
        EXPECT_NE(page, nullptr) << SDL_GetError();
        SDL_UpdateTexture(page, nullptr, texels.data(), page_width * 4);
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    }
    ~Software_target() {
        if (page) SDL_DestroyTexture(page);
    }

    /// Clears to black and draws the quad through the engine's render context.
    void draw(const SDL_Vertex (&quad)[4]) {
        SDL_SetRenderDrawColor(backend.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(backend.renderer());
        context.begin(backend.renderer(), backend.width(), backend.height(), {0.0f, 0.0f}, 1.0f,
                      nullptr);
        context.add_polygon(page, quad, 4);
        context.flush();
        read_back();
    }

    void read_back() {
        pixels.assign(static_cast<std::size_t>(backend.width()) * backend.height(), 0u);
        SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             backend.width() * 4);
    }
    Uint32 pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * backend.width() + x];
    }

    platform::Headless_backend backend;
    SDL_Texture* page = nullptr;
    platform::Render_context context;
    std::vector<Uint32> pixels;
};

/// A quad of the given centre, size and turn (degrees) showing the middle of a patch
/// (kept a few texels from its edges), corners in a sprite's order: bottom-left,
/// bottom-right, top-right, top-left (SDL's y-down pixels), so SDL rasterises it.
struct Quad {
    SDL_FPoint center;
    float width, height, degrees;

    SDL_FPoint corner(float along, float up) const {
        const float a = degrees * 3.14159265f / 180.0f;
        const float x = along * width * 0.5f, y = up * height * 0.5f;
        return {center.x + x * std::cos(a) - y * std::sin(a),
                center.y - (x * std::sin(a) + y * std::cos(a))};
    }
    void vertices(const Patch& patch, SDL_Vertex (&out)[4]) const {
        const float u0 = (patch.x + 8.0f) / page_width,
                    u1 = (patch.x + patch.w - 8.0f) / page_width;
        const float v0 = (patch.y + 8.0f) / page_height,
                    v1 = (patch.y + patch.h - 8.0f) / page_height;
        out[0] = {corner(-1, -1), white, {u0, v1}};
        out[1] = {corner(1, -1), white, {u1, v1}};
        out[2] = {corner(1, 1), white, {u1, v0}};
        out[3] = {corner(-1, 1), white, {u0, v0}};
    }
    /// Whether a pixel centre lies inside, at least margin pixels from every edge (or,
    /// with a negative margin, outside by more than that).
    bool holds(float px, float py, float margin) const {
        const float a = degrees * 3.14159265f / 180.0f;
        return holds(px, py, margin, std::cos(a), std::sin(a));
    }
    bool holds(float px, float py, float margin, float cos_a, float sin_a) const {
        const float dx = px - center.x, dy = center.y - py;
        const float along = dx * cos_a + dy * sin_a;
        const float up = -dx * sin_a + dy * cos_a;
        return std::fabs(along) <= width * 0.5f - margin && std::fabs(up) <= height * 0.5f - margin;
    }
};

struct Case {
    const char* what;
    int width, height;
    Quad quad;
};
const Case cases[] = {
    // The chest screen's glow on a 1080 × 2400 screen.
    {"a large upright sprite on a tall screen", 1080, 2400, {{540, 770}, 760, 760, 0}},
    {"a turned sprite on a 4K screen", 3840, 2160, {{1900, 1100}, 1700, 1500, 30}},
    {"a portrait 4K screen's full-width sprite", 2160, 3840, {{1080, 1900}, 2100, 2100, 0}},
    // Corners tens of thousands of pixels out, beyond what the rasteriser can place.
    {"a sprite far larger than the screen", 540, 960, {{270, 480}, 60000, 90000, 10}},
    {"a small sprite (drawn as it always was)", 240, 320, {{120, 160}, 100, 60, 15}},
};

TEST(Render_software, LargeTrianglesShowTheTexelsTheyNameAndNothingOutside) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Software_target target(c.width, c.height);
        SDL_Vertex quad[4];
        c.quad.vertices(green_patch, quad);
        target.draw(quad);
        int wrong = 0, checked = 0;
        for (int y = 1; y < c.height; y += 7) {
            for (int x = 1; x < c.width; x += 7) {
                const float px = x + 0.5f, py = y + 0.5f;
                Uint32 expected;
                if (c.quad.holds(px, py, 2.0f))
                    expected = green_patch.rgba;
                else if (!c.quad.holds(px, py, -2.0f))
                    expected = 0xFF000000u;  // the black it was cleared to
                else
                    continue;  // the edge itself
                ++checked;
                if (target.pixel(x, y) != expected && wrong++ < 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << target.pixel(x, y) << ", expected " << expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << checked << " pixels checked";
    }
}

TEST(Render_software, PiecesOfASplitTriangleNeitherOverlapNorLeaveGaps) {
    // Half-transparent white over black: a gap shows black, an overlap a brighter grey.
    Software_target target(1080, 2400);
    const Quad quad{{540, 1200}, 1000, 1500, 37};
    SDL_Vertex vertices[4];
    quad.vertices(glass_patch, vertices);
    target.draw(vertices);
    const Uint32 inside = target.pixel(540, 1200);
    EXPECT_NE(inside, 0xFF000000u) << "drawn at all";
    EXPECT_NE(inside, glass_patch.rgba) << "blended over the black";
    const float a = quad.degrees * 3.14159265f / 180.0f;
    const float cos_a = std::cos(a), sin_a = std::sin(a);
    int differing = 0;
    for (int y = 0; y < 2400; ++y)
        for (int x = 0; x < 1080; ++x)
            if (quad.holds(x + 0.5f, y + 0.5f, 1.5f, cos_a, sin_a) &&
                target.pixel(x, y) != inside && differing++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << target.pixel(x, y) << ", the rest " << inside;
    EXPECT_EQ(differing, 0);
}

TEST(Render_software, RectanglesSdlBlitsAreLeftToTheBlit) {
    // The same 4K-wide upright quad, once with its top-left corner first (SDL blits it as a
    // rectangle, which cannot overflow) and once bottom-left first (SDL rasterises it).
    Software_target target(3840, 2160);
    SDL_Vertex quad[4];
    Quad{{1920, 1080}, 3600, 2000, 0}.vertices(green_patch, quad);
    const SDL_Vertex top_left_first[4] = {quad[3], quad[2], quad[1], quad[0]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    platform::Geometry_guard guard;
    guard.draw(target.backend.renderer(), target.page, top_left_first, 4, indices, 6);
    EXPECT_EQ(guard.last_split_count(), 0);
    guard.draw(target.backend.renderer(), target.page, quad, 4, indices, 6);
    EXPECT_EQ(guard.last_split_count(), 2);
    target.read_back();
    EXPECT_EQ(target.pixel(1920, 1080), green_patch.rgba);
}

TEST(Render_software, SdlBlitsExactlyThePairsTheGuardTakesForRectangles) {
    // A two-texel strip (red, green) stretched over 8 × 8 pixels with linear filtering: a
    // blit blends the two across the middle row, the rasteriser picks texels unblended.
    platform::Headless_backend backend(8, 8, 1.0 / 60.0);
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    SDL_Renderer* renderer = backend.renderer();
    SDL_Texture* strip =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 1);
    ASSERT_NE(strip, nullptr);
    const Uint32 texels[2] = {red, 0xFF00FF00u};
    SDL_UpdateTexture(strip, nullptr, texels, 8);
    SDL_SetTextureScaleMode(strip, SDL_ScaleModeLinear);
    const SDL_Color grey{200, 200, 200, 255};

    struct Arrangement {
        const char* what;
        SDL_Vertex vertices[4];
        int indices[6];
    };
    const Arrangement arrangements[] = {
        {"upright, top-left first",
         {{{0, 0}, white, {0, 0}},
          {{8, 0}, white, {1, 0}},
          {{8, 8}, white, {1, 1}},
          {{0, 8}, white, {0, 1}}},
         {0, 1, 2, 0, 2, 3}},
        {"mirrored, top-left first",
         {{{0, 0}, white, {1, 0}},
          {{8, 0}, white, {0, 0}},
          {{8, 8}, white, {0, 1}},
          {{0, 8}, white, {1, 1}}},
         {0, 1, 2, 0, 2, 3}},
        {"upright, bottom-left first",
         {{{0, 8}, white, {0, 1}},
          {{8, 8}, white, {1, 1}},
          {{8, 0}, white, {1, 0}},
          {{0, 0}, white, {0, 0}}},
         {0, 1, 2, 0, 2, 3}},
        {"upright, top-right first",
         {{{8, 0}, white, {1, 0}},
          {{8, 8}, white, {1, 1}},
          {{0, 8}, white, {0, 1}},
          {{0, 0}, white, {0, 0}}},
         {0, 1, 2, 0, 2, 3}},
        {"upright, the diagonal from the bottom-left",
         {{{0, 0}, white, {0, 0}},
          {{8, 0}, white, {1, 0}},
          {{8, 8}, white, {1, 1}},
          {{0, 8}, white, {0, 1}}},
         {3, 0, 1, 3, 1, 2}},
        {"upright, one corner tinted",
         {{{0, 0}, white, {0, 0}},
          {{8, 0}, white, {1, 0}},
          {{8, 8}, grey, {1, 1}},
          {{0, 8}, white, {0, 1}}},
         {0, 1, 2, 0, 2, 3}},
        {"turned a little",
         {{{1, 0}, white, {0, 0}},
          {{8, 1}, white, {1, 0}},
          {{7, 8}, white, {1, 1}},
          {{0, 7}, white, {0, 1}}},
         {0, 1, 2, 0, 2, 3}},
        {"one triangle twice",
         {{{0, 0}, white, {0, 0}},
          {{8, 0}, white, {1, 0}},
          {{8, 8}, white, {1, 1}},
          {{0, 8}, white, {0, 1}}},
         {0, 1, 2, 2, 1, 0}},
    };
    for (const Arrangement& a : arrangements) {
        SCOPED_TRACE(a.what);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, strip, a.vertices, 4, a.indices, 6);
        Uint8 row[8 * 4];
        const SDL_Rect middle{0, 4, 8, 1};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_RGBA32, row, 32), 0);
        bool blended = false;
        for (int x = 0; x < 8; ++x)
            blended = blended || (row[x * 4] > 40 && row[x * 4 + 1] > 40);
        EXPECT_EQ(
            platform::Geometry_guard::blitted_as_rectangle(a.vertices, a.indices, a.indices + 3),
            blended);
    }
    SDL_DestroyTexture(strip);
}

}  // namespace
