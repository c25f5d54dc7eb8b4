/*
 * Measures and draws multi-line labels from a glyph cache. preferred_size and draw take the same
 * path: find a font, let cache_for pick a cache and the size of its pixel in reference units, then
 * walk the text with for_each_line. Sizes are taken in cache pixels and multiplied by that factor,
 * so the two agree only when they use the same canvas scale. draw queues a quad for each glyph
 * that has a width and flushes them together at the end.
 */
#include "platform/text.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/font.h"
#include "platform/game_object.h"
#include "platform/glyph_cache.h"
#include "platform/rect_layout.h"
#include "platform/ui_draw_context.h"
#include "platform/ui_node.h"

namespace platform {

namespace {

/// Calls line(begin, end) for each line of text, without the line breaks.
template <class Fn>
void for_each_line(std::string_view text, Fn&& line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        line(text.substr(start, i - start));
        // Skips the second half of a "\r\n" pair, which would otherwise count as another line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest is reported even when empty: "a\r\nb\n" gives "a", "b" and an empty line, and an
    // empty text gives one empty line.
    line(text.substr(start));
}

/// Height in pixels of a block of lines.
float block_height(const Glyph_cache& cache, int lines, float spacing) {
    // Spacing scales only the gaps between baselines. With ascent 30, descent -10 and skip 44, two
    // lines at spacing 1 need 40 + 44 = 84 pixels.
    return static_cast<float>(cache.ascent() - cache.descent()) +
           static_cast<float>(lines - 1) * static_cast<float>(cache.line_skip()) * spacing;
}

}  // namespace

Font* Text::resolve_font() const {
    if (font) return font;
    return Engine::exists() ? Engine::get().ui().font() : nullptr;
}

Glyph_cache* Text::cache_for(Font* f, float scale_factor, float& units_per_pixel) const {
    // Written as a negated comparison so that a NaN scale is turned away too.
    if (!f || !(scale_factor > 0.0f)) return nullptr;
    const float pixels = font_size * scale_factor;
    // Caches are asked for by whole pixels: size 18 at scale 1.5 asks for 27.
    Glyph_cache* cache = f->cache(static_cast<int>(std::lround(pixels)));
    if (!cache) return nullptr;
    // Written only on success, so callers must check for null first. If 300 pixels are asked for
    // and the cache holds 200, the factor grows by 1.5 below.
    units_per_pixel = 1.0f / scale_factor;
    // Beyond the largest cached size the glyphs are magnified to the size asked for.
    if (pixels > static_cast<float>(cache->pixel_size()) + 0.5f)
        units_per_pixel *= pixels / static_cast<float>(cache->pixel_size());
    return cache;
}

int Text::line_count() const {
    int lines = 0;
    for_each_line(text, [&](std::string_view) { ++lines; });
    return lines;
}

glm::vec2 Text::preferred_size() {
    // The scale of the canvas that laid this label out last (an outer one if nested).
    float scale = 1.0f;
    // The parent search serves a label for which the UI has no node with a canvas; if that finds
    // none either, the scale stays 1.
    const Ui_node* node = Engine::exists() ? Engine::get().ui().find_node(transform()) : nullptr;
    if (node && node->canvas) {
        scale = node->canvas->scale_factor();
    } else if (const Canvas* canvas = game_object().get_in_parent<Canvas>()) {
        scale = canvas->scale_factor();
    }
    float to_units = 1.0f;
    Glyph_cache* cache = cache_for(resolve_font(), scale, to_units);
    if (!cache) return {0.0f, 0.0f};
    int widest = 0;
    int lines = 0;
    for_each_line(text, [&](std::string_view line) {
        widest = std::max(widest, cache->line_width(line));
        ++lines;
    });
    return glm::vec2(static_cast<float>(widest), block_height(*cache, lines, line_spacing)) *
           to_units;
}

void Text::draw(Ui_draw_context& context, const Ui_node& node) {
    if (text.empty() || color.w * node.alpha <= 0.0f) return;
    const float scale = node.canvas ? node.canvas->scale_factor() : 1.0f;
    float to_units = 1.0f;
    Glyph_cache* cache = cache_for(font ? font : context.font(), scale, to_units);
    if (!cache) return;
    // Every glyph goes in first: adding one may grow the atlas and move texture coordinates.
    cache->warm(text);
    SDL_Texture* texture = cache->texture(context.renderer());
    if (!texture) return;

    // This relies on Text_alignment listing its values in rows of three: middle_right is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
    const Rect& r = node.rect;
    // Layout in pixels of the cache, then into the element's reference units.
    const float height = block_height(*cache, line_count(), line_spacing) * to_units;
    // Here y grows upwards, so the block's top is its largest y. In a rect at y 0 with height 100,
    // a block 40 high has its top at 100, 70 or 40.
    const float block_top = row == 0   ? r.y + r.height
                            : row == 1 ? r.y + (r.height + height) * 0.5f
                                       : r.y + height;
    const float skip = static_cast<float>(cache->line_skip()) * line_spacing * to_units;
    // Read after warming, because the texel positions below must be measured against the atlas at
    // its final size.
    const glm::ivec2 atlas(cache->atlas_width(), cache->atlas_height());
    const SDL_Color tint = Ui_draw_context::to_color(color, node.alpha);

    // Unrotated and unscaled beyond the canvas: one cache pixel is one screen pixel.
    const glm::mat3& m = node.to_screen;
    // At canvas scale 2, to_units is 0.5 and a matrix scale of 2 gives a product of 1. Magnified,
    // rotated or further scaled labels fail the test and keep their fractional positions.
    const bool crisp = m[0].y == 0.0f && m[1].x == 0.0f &&
                       std::fabs(m[0].x * to_units - 1.0f) < 1e-4f &&
                       std::fabs(m[1].y * to_units - 1.0f) < 1e-4f;
    // The first baseline lies one ascent below the block's top; later lines step down from it by
    // skip.
    float baseline = block_top - static_cast<float>(cache->ascent()) * to_units;
    for_each_line(text, [&](std::string_view line) {
        const float width = static_cast<float>(cache->line_width(line)) * to_units;
        float pen = column == 0   ? r.x
                    : column == 1 ? r.x + (r.width - width) * 0.5f
                                  : r.x + r.width - width;
        float line_baseline = baseline;
        if (crisp) {
            // Start the line on a whole screen pixel so glyphs land texel for pixel.
            const glm::vec2 at = Rect_layout::apply(node.to_screen, {pen, line_baseline});
            // The rounding error is measured in screen pixels and turned back into reference
            // units. Only this line's copy of the baseline is shifted, so corrections do not build
            // up from line to line.
            pen += (std::round(at.x) - at.x) * to_units;
            line_baseline += (std::round(at.y) - at.y) * to_units;
        }
        // Starts afresh for each line, so the end of one is not kerned against the start of the
        // next.
        char32_t previous = 0;
        // The loop has no step of its own: next_codepoint moves i past the bytes it decodes.
        for (std::size_t i = 0; i < line.size();) {
            const char32_t cp = Glyph_cache::next_codepoint(line, i);
            pen += static_cast<float>(cache->kerning(previous, cp)) * to_units;
            previous = cp;
            const Glyph& g = cache->glyph(cp);
            // A glyph without width adds no quad but still advances the pen.
            if (g.width > 0) {
                const glm::vec2 lo(pen + static_cast<float>(g.left) * to_units,
                                   line_baseline + static_cast<float>(g.top - g.height) * to_units);
                const glm::vec2 hi =
                    lo +
                    glm::vec2(static_cast<float>(g.width), static_cast<float>(g.height)) * to_units;
                // Atlas rows run downwards while y runs upwards here, so the low corner takes the
                // glyph's bottom row and the high corner its top row.
                const glm::vec2 texel_lo(static_cast<float>(g.atlas_x),
                                         static_cast<float>(g.atlas_y + g.height));
                const glm::vec2 texel_hi(static_cast<float>(g.atlas_x + g.width),
                                         static_cast<float>(g.atlas_y));
                context.add_quad(node.to_screen, lo, hi, texel_lo, texel_hi, atlas, tint);
            }
            pen += static_cast<float>(g.advance) * to_units;
        }
        baseline -= skip;
    });
    context.flush(texture);
}

}  // namespace platform
