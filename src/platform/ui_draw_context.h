#pragma once

#include <SDL.h>

#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec4.hpp>

#include "platform/geometry_guard.h"

namespace platform {

class Font;

/// The state of one UI draw pass: the target and reusable vertex buffers that graphics
/// fill with quads and hand to SDL_RenderGeometry. Engine-internal (graphics only).
class Ui_draw_context final {
public:
    /// Starts a pass on renderer, whose target is height pixels tall.
    void begin(SDL_Renderer* renderer, int height, Font* font);

    SDL_Renderer* renderer() const { return renderer_; }
    /// The UI's font, or null when none is loaded.
    Font* font() const { return font_; }

    /// Adds a quad given by a rect [lo, hi] in an element's space, mapped to the screen by
    /// to_screen. texel_lo is the texture point (in texels, y down the texture) shown at lo,
    /// the rect's bottom-left corner, texel_hi the one at hi; texture_size is the texture's
    /// size in texels (zero for a plain colour).
    void add_quad(const glm::mat3& to_screen, glm::vec2 lo, glm::vec2 hi, glm::vec2 texel_lo,
                  glm::vec2 texel_hi, glm::ivec2 texture_size, SDL_Color color);
    /// Draws the quads added since the last flush with texture (null: plain colour).
    void flush(SDL_Texture* texture);

    /// RGBA floats (times alpha) to bytes.
    static SDL_Color to_color(glm::vec4 color, float alpha);

private:
    /// SDL's software renderer blits quads whose vertices 0 and 2 are the top-left and
    /// bottom-right corners and whose picture is upright (mirrored is fine); it rasterises
    /// every other quad as triangles, and that rasteriser spreads texture coordinates 0..1
    /// over one texel less than the texture has, so slices drift and the last texel is never
    /// drawn. Checked once per renderer by drawing a two-texel strip as triangles.
    static bool triangles_spread_over_one_texel_less(SDL_Renderer* renderer);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Renderer* probed_ = nullptr;
    bool one_texel_less_ = false;
    Font* font_ = nullptr;
    float height_ = 0.0f;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Geometry_guard guard_;
};

}  // namespace platform
