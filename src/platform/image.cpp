/*
 * Turns an element's laid-out rect into textured quads: one for a stretched or fitted picture, up
 * to nine for a sliced one, or a plain tinted one when there is no usable sprite. Each path adds
 * its quads to the draw context in the element's own space, with the node's matrix to place them,
 * then flushes once with the texture they share. Sprite borders are fractions of the picture, so
 * the same numbers give both the slice sizes and the texels they show.
 */
#include "platform/image.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/sprite.h"
#include "platform/ui_draw_context.h"
#include "platform/ui_node.h"

namespace platform {

namespace {

/// Moves the split lines of a sliced picture onto whole screen pixels when the element is
/// not turned, so the nine pieces meet without a hairline gap between them (rasterisers
/// leave one where two pieces share an edge inside a pixel).
void snap_to_pixels(const glm::mat3& to_screen, float (&xs)[4], float (&ys)[4]) {
    const float sx = to_screen[0][0], sy = to_screen[1][1];
    // Rounding x and y separately works only without turn or skew, and a zero scale could not be
    // divided out again.
    if (to_screen[1][0] != 0.0f || to_screen[0][1] != 0.0f || sx == 0.0f || sy == 0.0f) return;
    const float tx = to_screen[2][0], ty = to_screen[2][1];
    // Rounds in screen space, then maps back: with scale 1.5 and no offset, 3 lands on 4.5, rounds
    // to 5 and returns as about 3.33.
    for (float& x : xs)
        x = (std::round(sx * x + tx) - tx) / sx;
    for (float& y : ys)
        y = (std::round(sy * y + ty) - ty) / sy;
}

}  // namespace

void Image::set_native_size() {
    const Sprite* s = active_sprite();
    if (!s) return;
    const Canvas* canvas = game_object().get_in_parent<Canvas>();
    // Without a canvas above, 100 units per world unit are assumed, so a sprite 0.64 wide becomes
    // 64 units wide.
    const float units = canvas ? canvas->reference_pixels_per_unit() : 100.0f;
    transform().rect.size_delta = s->world_size * units;
}

void Image::draw(Ui_draw_context& context, const Ui_node& node) {
    const glm::vec4 base = material ? color * material->color() : color;
    const float alpha = base.w * node.alpha;
    if (alpha <= 0.0f) return;
    const SDL_Color tint = Ui_draw_context::to_color(base, node.alpha);
    Rect r = node.rect;
    const Sprite* s = active_sprite();
    int tex_w = 0, tex_h = 0;
    // The size checks also protect the division by the sprite's height further down.
    if (!s || !s->texture || s->width <= 0 || s->height <= 0 ||
        SDL_QueryTexture(s->texture, nullptr, nullptr, &tex_w, &tex_h) != 0 || tex_w <= 0 ||
        tex_h <= 0) {
        context.add_quad(node.to_screen, r.min(), r.max(), {0.0f, 0.0f}, {0.0f, 0.0f}, {0, 0},
                         tint);
        context.flush(nullptr);
        return;
    }
    // Texels shown at the rect's bottom-left (lo) and top-right (hi) corners.
    const glm::ivec2 size(tex_w, tex_h);
    const float u0 = static_cast<float>(s->x);
    const float u1 = static_cast<float>(s->x + s->width);
    // Texture rows run downwards while the rect's y runs up, so v_bottom goes with the rect's
    // lower edge.
    const float v_top = static_cast<float>(s->y);
    const float v_bottom = static_cast<float>(s->y + s->height);

    const bool has_border = s->border_left > 0.0f || s->border_right > 0.0f ||
                            s->border_bottom > 0.0f || s->border_top > 0.0f;
    if (type == Image_type::sliced && has_border) {
        const Canvas* canvas = node.canvas;
        // The floor keeps a zero or negative multiplier from dividing by zero or flipping the
        // borders.
        const float units = (canvas ? canvas->reference_pixels_per_unit() : 100.0f) /
                            std::max(pixels_per_unit_multiplier, 1e-6f);
        // A border of 0.25 on a sprite 0.64 wide, at 100 units, is 16 units wide; a multiplier of
        // 2 makes it 8.
        float left = s->border_left * s->world_size.x * units;
        float right = s->border_right * s->world_size.x * units;
        float bottom = s->border_bottom * s->world_size.y * units;
        float top = s->border_top * s->world_size.y * units;
        // A rect smaller than its borders shrinks them in proportion.
        if (left + right > r.width && left + right > 0.0f) {
            // Borders of 20 and 20 in a rect 30 wide give k = 0.75, so each becomes 15 and the
            // middle column vanishes.
            const float k = r.width / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > r.height && bottom + top > 0.0f) {
            const float k = r.height / (bottom + top);
            bottom *= k;
            top *= k;
        }
        float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
        float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
        snap_to_pixels(node.to_screen, xs, ys);
        // Texels come from the unshrunk borders, so a shrunken corner still shows its whole
        // picture.
        const float us[4] = {u0, u0 + s->border_left * (u1 - u0), u1 - s->border_right * (u1 - u0),
                             u1};
        const float vs[4] = {v_bottom, v_bottom - s->border_bottom * (v_bottom - v_top),
                             v_top + s->border_top * (v_bottom - v_top), v_top};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fill_center) continue;
                // A missing border, shrinking or snapping can leave a column or row with no size.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                context.add_quad(node.to_screen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                                 {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, size, tint);
            }
        }
        context.flush(s->texture);
        return;
    }

    // A sliced image whose sprite has no borders arrives here too, so it can also be fitted.
    if (preserve_aspect && r.width > 0.0f && r.height > 0.0f) {
        const float picture = static_cast<float>(s->width) / static_cast<float>(s->height);
        const float box = r.width / r.height;
        const glm::vec2 pivot = node.object->transform().rect.pivot;
        // A 200 by 100 picture in a 100 by 100 rect is too wide: its height becomes 50, and a
        // pivot.y of 0.5 puts half of the spare 50 below it.
        if (picture > box) {
            const float h = r.width / picture;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * picture;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    context.add_quad(node.to_screen, r.min(), r.max(), {u0, v_bottom}, {u1, v_top}, size, tint);
    context.flush(s->texture);
}

}  // namespace platform
