/*
 * Gathers quads into shared vertex and index buffers and hands them to SDL as one batch of
 * geometry. A pass starts with begin, which sets the renderer and the height used to flip y;
 * add_quad then appends mapped corners, and flush draws what has gathered and empties the buffers.
 * One flush uses one texture, so quads with different textures need a flush between them. A probe
 * run from begin learns how the renderer textures triangles, and add_quad picks corner order and
 * texture coordinates to match.
 */
#include "platform/ui_draw_context.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/rect_layout.h"

namespace platform {

void Ui_draw_context::begin(SDL_Renderer* renderer, int height, Font* font) {
    // The probe creates textures and reads pixels back, so its answer is kept until a different
    // renderer pointer arrives. A null renderer stores false without probing.
    if (renderer != probed_) {
        probed_ = renderer;
        one_texel_less_ = renderer && triangles_spread_over_one_texel_less(renderer);
    }
    renderer_ = renderer;
    font_ = font;
    height_ = static_cast<float>(height);
    // Quads never flushed in an earlier pass are dropped here; clear keeps the capacity for the
    // next ones.
    vertices_.clear();
    indices_.clear();
}

bool Ui_draw_context::triangles_spread_over_one_texel_less(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The probe has to draw into a texture, so a renderer without that ability is treated as
    // spreading normally.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return false;
    SDL_Texture* strip =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 1);
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 2, 1);
    bool spreads = false;
    if (strip && target) {
        // One red and one green texel, stretched over two pixels. The second pixel's centre is at
        // u = 0.75: over two texels that is 1.5, the green one; over one texel less it is 0.75,
        // still the red one. So red in the second pixel gives the answer, with alpha masked out of
        // the comparison.
        const Uint32 texels[2] = {0xFFFF0000u, 0xFF00FF00u};
        SDL_UpdateTexture(strip, nullptr, texels, static_cast<int>(sizeof texels));
        SDL_SetTextureBlendMode(strip, SDL_BLENDMODE_NONE);
        // The caller's target is put back after the reading, so a probe in the middle of a frame
        // does not redirect later drawing.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        if (SDL_SetRenderTarget(renderer, target) == 0) {
            const SDL_Color white{255, 255, 255, 255};
            // Bottom-left first: the diagonal 0-2 runs bottom-left to top-right, so the quad
            // is drawn as triangles.
            const SDL_Vertex quad[4] = {{{0, 1}, white, {0, 1}},
                                        {{2, 1}, white, {1, 1}},
                                        {{2, 0}, white, {1, 0}},
                                        {{0, 0}, white, {0, 0}}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer, strip, quad, 4, indices, 6);
            Uint32 read[2] = {0, 0};
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read,
                                     static_cast<int>(sizeof read)) == 0)
                spreads = (read[1] & 0x00FFFFFFu) == 0x00FF0000u;
            SDL_SetRenderTarget(renderer, previous);
        }
    }
    if (strip) SDL_DestroyTexture(strip);
    if (target) SDL_DestroyTexture(target);
    return spreads;
}

SDL_Color Ui_draw_context::to_color(glm::vec4 color, float alpha) {
    auto byte = [](float v) {
        // Clamping comes before the conversion, so out-of-range values cannot wrap around in a
        // byte; 0.5 gives 127.5 and rounds to 128.
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{byte(color.x), byte(color.y), byte(color.z), byte(color.w * alpha)};
}

void Ui_draw_context::add_quad(const glm::mat3& to_screen, glm::vec2 lo, glm::vec2 hi,
                               glm::vec2 texel_lo, glm::vec2 texel_hi, glm::ivec2 texture_size,
                               SDL_Color color) {
    // Corners counter-clockwise from the rect's bottom-left, in SDL's y-down pixels.
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const glm::vec2 texels[4] = {{texel_lo.x, texel_lo.y},
                                 {texel_hi.x, texel_lo.y},
                                 {texel_hi.x, texel_hi.y},
                                 {texel_lo.x, texel_hi.y}};
    // Upright or mirrored, never turned: start at the top-left corner so the quad is blitted.
    // Otherwise start beside it, so a quarter-turned quad is never taken for an upright one.
    const bool upright = to_screen[0].y == 0.0f && to_screen[1].x == 0.0f;
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = Rect_layout::apply(to_screen, corners[i]);
        // The layout counts y up from the bottom and SDL down from the top: at height 720, y = 700
        // becomes 20.
        p.y = static_cast<float>(height_) - p.y;
        // A blitted quad's edges are cut to whole pixels: an edge meant to lie on a pixel
        // line but a rounding error short of it would leave a one-pixel gap to its neighbour.
        if (upright) {
            // Only coordinates within 0.01 of a pixel line move: 99.995 becomes 100, while 99.9
            // stays, so deliberate fractions survive.
            const glm::vec2 whole = glm::round(p);
            if (std::abs(p.x - whole.x) < 0.01f) p.x = whole.x;
            if (std::abs(p.y - whole.y) < 0.01f) p.y = whole.y;
        }
        points[i] = SDL_FPoint{p.x, p.y};
    }
    // The smallest x + y marks the top-left corner of an upright quad. It is searched for because
    // mirroring can put any of the four corners there; the texels keep the corner's index, so the
    // picture stays mirrored.
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (points[i].x + points[i].y < points[first].x + points[first].y) first = i;
    if (!upright) first = (first + 1) % 4;
    const bool spread = one_texel_less_ && !upright;
    // Dividing by size - 1 cancels the renderer's shorter spread: in a 64-texel texture, texel 32
    // becomes 32/63, which the renderer multiplies by 63 to reach 32 again. The cap keeps texel 64
    // from passing 1. A size of zero, used for plain colours, gives 0 instead of a division by
    // zero.
    auto uv = [&](float texel, int size) {
        if (size <= 0) return 0.0f;
        if (spread && size > 1) return std::min(texel / static_cast<float>(size - 1), 1.0f);
        return texel / static_cast<float>(size);
    };
    // Indices count from the start of the whole batch, so a second quad uses 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    for (int k = 0; k < 4; ++k) {
        const int i = (first + k) % 4;
        vertices_.push_back(SDL_Vertex{
            points[i], color,
            SDL_FPoint{uv(texels[i].x, texture_size.x), uv(texels[i].y, texture_size.y)}});
    }
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad)
        indices_.push_back(base + i);
}

// The buffers are emptied even when nothing could be drawn, so quads never leak into the next
// texture's batch.
void Ui_draw_context::flush(SDL_Texture* texture) {
    if (!indices_.empty() && renderer_)
        guard_.draw(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                    indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
