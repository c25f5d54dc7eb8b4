#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Texture;
struct SDL_Surface;

namespace platform {

/// A picture in the sprite atlas: where it lies in the atlas texture, its pivot and the
/// size it covers in world units. Sprites are owned by the atlas and live as long as it.
struct Sprite {
    std::string name;
    /// The atlas page holding the picture; may change when the atlas is rasterised again.
    SDL_Texture* texture = nullptr;
    /// Region in the texture, in texels.
    int x = 0, y = 0, width = 0, height = 0;
    /// Pivot as a fraction of the picture from its bottom-left corner.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Size in world units when drawn at scale 1.
    glm::vec2 world_size{1.0f, 1.0f};
    /// Texels per screen pixel at the atlas's density: above 1 for pictures drawn larger
    /// than their world size (a racket shown big on a screen), so they stay sharp.
    float detail = 1.0f;
    /// Insets for sliced drawing, as fractions of the picture (left, bottom, right, top).
    float border_left = 0.0f, border_bottom = 0.0f, border_right = 0.0f, border_top = 0.0f;

    /// Size of the whole atlas page in texels; 0 until rasterised.
    int page_width = 0, page_height = 0;
    /// The picture's own pixels (RGBA32, width × height) kept on the CPU for sample(); only
    /// sprites listed as sampled have them, once rasterised (null otherwise).
    const SDL_Surface* pixels = nullptr;

    /// Texture coordinate on the page of the picture point uv (fractions, u right, v up
    /// from the bottom-left of the picture), as SDL_RenderGeometry takes it.
    glm::vec2 page_uv(glm::vec2 uv) const;
    /// Colour (RGBA, 0..1, not premultiplied) at picture point uv, bilinear, clamped to
    /// the picture. Transparent black without pixels (not sampled, or not rasterised yet).
    glm::vec4 sample(glm::vec2 uv) const;
};

}  // namespace platform
