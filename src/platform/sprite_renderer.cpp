/*
 * Draws a sprite as a grid of textured quads. Each axis is cut on its own into segments that pair
 * a stretch of the drawn size with a stretch of the picture, and every x segment is then combined
 * with every y segment. The corners go through flip, world matrix and pixel conversion before the
 * quad is handed to the render context, either whole or clipped to a mask's outline. The mask is
 * settled first, so a sprite that needs one and has none costs no geometry.
 */
#include "platform/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/material.h"
#include "platform/render_context.h"
#include "platform/sprite.h"
#include "platform/sprite_mask.h"
#include "platform/transform.h"

namespace platform {

namespace {

/// A stretch of one axis: positions from the rectangle's low edge, texture fractions.
struct Segment {
    float p0, p1, t0, t1;
};

constexpr int max_tiles = 64;  // per axis; beyond that tiles are stretched to fit
// Room for the tiles plus one border segment at each end.
constexpr int max_segments = max_tiles + 2;

/// Cuts one axis of length `length` (natural length `natural`, insets f0 and f1 as
/// fractions of the picture) into segments for the draw mode.
int axis_segments(Sprite_renderer::Draw_mode mode, float length, float natural, float f0, float f1,
                  Segment* out) {
    // Tiled mode without insets must not stop here, as its whole picture still has to repeat.
    if (mode == Sprite_renderer::Draw_mode::simple ||
        (f0 <= 0.0f && f1 <= 0.0f && mode == Sprite_renderer::Draw_mode::sliced)) {
        out[0] = {0.0f, length, 0.0f, 1.0f};
        return 1;
    }
    // Insets follow the natural size, not the drawn one: with natural 1 and f0 0.25, the border
    // stays 0.25 long even when length is 3.
    float b0 = f0 * natural;
    float b1 = f1 * natural;
    // With length 1 and two borders of 1, shrink is 0.5 and no middle is left. The texture
    // fractions stay whole, so the borders are squeezed, not cropped.
    if (b0 + b1 > length && b0 + b1 > 0.0f) {
        // Too small for its corners: shrink them alike, as a button squeezed thin would.
        const float shrink = length / (b0 + b1);
        b0 *= shrink;
        b1 *= shrink;
    }
    int n = 0;
    if (b0 > 0.0f) out[n++] = {0.0f, b0, 0.0f, f0};
    const float middle = length - b0 - b1;
    const float tile = natural * (1.0f - f0 - f1);
    if (middle > 0.0f) {
        // Insets that take up the whole picture leave no tile to repeat, and a step near zero
        // would hardly advance the loop below.
        if (mode == Sprite_renderer::Draw_mode::sliced || tile <= 1e-6f) {
            out[n++] = {b0, b0 + middle, f0, 1.0f - f1};
        } else {
            // The count only decides whether the step must widen: a middle of 40 with tiles of 0.5
            // needs 80, over the limit, so the step becomes 0.625. The small subtraction keeps
            // rounding error from counting one tile too many.
            const float count = std::ceil(middle / tile - 1e-4f);
            const float step = count > max_tiles ? middle / max_tiles : tile;
            // The bound on n leaves a slot free for the high border.
            for (float at = 0.0f; at < middle - 1e-6f && n < max_tiles + 1; at += step) {
                const float len = std::min(step, middle - at);
                // The last tile is cropped, not squeezed: a middle of 2.5 with step 1 ends in a
                // piece 0.5 long that shows the first half of the tile's texture range.
                out[n++] = {b0 + at, b0 + at + len, f0, f0 + (1.0f - f0 - f1) * (len / step)};
            }
        }
    }
    if (b1 > 0.0f) out[n++] = {length - b1, length, 1.0f - f1, 1.0f};
    return n;
}

}  // namespace

// Each axis falls back separately, so size (2, 0) on a 0.5 by 0.25 sprite gives 2 by 0.25.
glm::vec2 Sprite_renderer::drawn_size() const {
    const glm::vec2 natural = sprite ? sprite->world_size : glm::vec2(1.0f, 1.0f);
    return {size.x > 0.0f ? size.x : natural.x, size.y > 0.0f ? size.y : natural.y};
}

void Sprite_renderer::draw(Render_context& ctx) {
    const glm::vec4 tint = material ? color * material->color() : color;
    if (!sprite || !sprite->texture || tint.w <= 0.0f) return;

    std::array<SDL_FPoint, Sprite_mask::max_points> clip;
    int clip_count = 0;
    const glm::mat4& m = transform().local_to_world();
    if (mask_interaction == Mask_interaction::visible_inside_mask) {
        // A mask that was set is final: if it is disabled the sprite is not drawn, and no nearer
        // one is looked for.
        const Sprite_mask* use = mask;
        if (!use) {
            const glm::vec2 here(m[3][0], m[3][1]);
            float best = std::numeric_limits<float>::max();
            for (const Sprite_mask* candidate : ctx.masks()) {
                const glm::vec2 d = candidate->world_center() - here;
                // Squared distances order the same as real ones and need no root; on a tie the
                // earlier mask in the list wins.
                const float distance = glm::dot(d, d);
                if (distance < best) {
                    best = distance;
                    use = candidate;
                }
            }
        }
        if (!use || !use->is_active_and_enabled()) return;
        std::array<glm::vec2, Sprite_mask::max_points> outline;
        clip_count = use->world_outline(outline.data(), static_cast<int>(outline.size()));
        // Without a usable outline the sprite is dropped, since going on would draw it unclipped.
        // Past this block, a clip_count of 0 means no mask applies.
        if (clip_count < 3) return;
        for (int i = 0; i < clip_count; ++i)
            clip[static_cast<std::size_t>(i)] = ctx.to_pixels(outline[static_cast<std::size_t>(i)]);
    }

    const glm::vec2 extent = drawn_size();
    // The pivot scales with the drawn size, so it stays on the object's origin however far the
    // sprite is stretched.
    const glm::vec2 lo = -sprite->pivot * extent;
    std::array<Segment, max_segments> xs, ys;
    const int nx = axis_segments(draw_mode, extent.x, sprite->world_size.x, sprite->border_left,
                                 sprite->border_right, xs.data());
    const int ny = axis_segments(draw_mode, extent.y, sprite->world_size.y, sprite->border_bottom,
                                 sprite->border_top, ys.data());
    const float fx = flip_x ? -1.0f : 1.0f;
    const float fy = flip_y ? -1.0f : 1.0f;
    const SDL_Color c = Render_context::to_sdl_color(tint);
    auto vertex = [&](float lx, float ly, float u, float v) {
        // The sign is applied after lo, which mirrors about the pivot: a span of -0.5 to 1.5
        // becomes -1.5 to 0.5. Texture coordinates are left alone, so the picture turns with it.
        const float px = (lo.x + lx) * fx;
        const float py = (lo.y + ly) * fy;
        const glm::vec2 world(m[0][0] * px + m[1][0] * py + m[3][0],
                              m[0][1] * px + m[1][1] * py + m[3][1]);
        const glm::vec2 uv = sprite->page_uv({u, v});
        SDL_Vertex out;
        out.position = ctx.to_pixels(world);
        out.color = c;
        out.tex_coord = {uv.x, uv.y};
        return out;
    };
    // Upright or mirrored, never turned: on the software renderer such a quad is copied as a
    // rectangle (see Render_context::copies_upright_quads). Its corners are rounded to
    // whole pixels, as a fill covers only the pixels whose centres it holds and a copy
    // truncates; starting at the top-left corner puts the diagonal where SDL looks for it.
    const bool copied = ctx.copies_upright_quads() && m[0][1] == 0.0f && m[1][0] == 0.0f;
    for (int j = 0; j < ny; ++j) {
        const Segment& sy = ys[static_cast<std::size_t>(j)];
        for (int i = 0; i < nx; ++i) {
            const Segment& sx = xs[static_cast<std::size_t>(i)];
            SDL_Vertex corners[4] = {
                vertex(sx.p0, sy.p0, sx.t0, sy.t0),
                vertex(sx.p1, sy.p0, sx.t1, sy.t0),
                vertex(sx.p1, sy.p1, sx.t1, sy.t1),
                vertex(sx.p0, sy.p1, sx.t0, sy.t1),
            };
            if (clip_count >= 3) {
                ctx.add_clipped_polygon(sprite->texture, corners, 4, clip.data(), clip_count);
                continue;
            }
            int first = 0;
            if (copied) {
                for (SDL_Vertex& corner : corners)
                    corner.position = {std::round(corner.position.x),
                                       std::round(corner.position.y)};
                // Pixel y grows downward, so the top-left corner has the smallest x + y. Flips and
                // mirroring can put it at any index, which is why it is searched for.
                for (int k = 1; k < 4; ++k)
                    if (corners[k].position.x + corners[k].position.y <
                        corners[first].position.x + corners[first].position.y)
                        first = k;
            }
            // Stepping round modulo 4 changes only the starting corner and keeps the order around
            // the quad; with first at 3 the corners go 3, 0, 1, 2.
            const SDL_Vertex quad[4] = {corners[first], corners[(first + 1) % 4],
                                        corners[(first + 2) % 4], corners[(first + 3) % 4]};
            ctx.add_polygon(sprite->texture, quad, 4);
        }
    }
}

}  // namespace platform
