#pragma once

#include <string>

#include <glm/vec2.hpp>

struct SDL_Texture;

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
    /// Insets for sliced drawing, as fractions of the picture (left, bottom, right, top).
    float border_left = 0.0f, border_bottom = 0.0f, border_right = 0.0f, border_top = 0.0f;
};

}  // namespace platform
