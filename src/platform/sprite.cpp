/*
 * Turns points on a picture, given as fractions from its bottom-left corner, into page texture
 * coordinates or into a filtered colour from its CPU copy.
 */
#include "platform/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

glm::vec2 Sprite::page_uv(glm::vec2 uv) const {
    if (page_width <= 0 || page_height <= 0) return {0.0f, 0.0f};
    // v runs up but texture rows run down, hence 1 - v. A picture 100 wide at x = 2 on a page 256
    // wide puts u = 0.5 at 52 / 256, about 0.2.
    return {
        (static_cast<float>(x) + uv.x * static_cast<float>(width)) / static_cast<float>(page_width),
        (static_cast<float>(y) + (1.0f - uv.y) * static_cast<float>(height)) /
            static_cast<float>(page_height)};
}

glm::vec4 Sprite::sample(glm::vec2 uv) const {
    if (!pixels || width <= 0 || height <= 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    // Texel centres sit at half steps; rows run top-down in the surface.
    const float fx = std::clamp(uv.x, 0.0f, 1.0f) * static_cast<float>(width) - 0.5f;
    const float fy = (1.0f - std::clamp(uv.y, 0.0f, 1.0f)) * static_cast<float>(height) - 0.5f;
    const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, height - 1);
    const int x1 = std::min(x0 + 1, width - 1);
    const int y1 = std::min(y0 + 1, height - 1);
    // Across a width of 4, u = 0.5 gives fx = 1.5, an even mix of columns 1 and 2. At u = 0, fx is
    // -0.5 and the clamps leave column 0 alone.
    const float tx = std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f);
    const float ty = std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f);
    auto texel = [this](int px, int py) {
        const auto* row = static_cast<const Uint8*>(pixels->pixels) + py * pixels->pitch;
        const Uint8* p = row + px * 4;  // RGBA32: bytes R, G, B, A
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    const glm::vec4 top = texel(x0, y0) * (1.0f - tx) + texel(x1, y0) * tx;
    const glm::vec4 bottom = texel(x0, y1) * (1.0f - tx) + texel(x1, y1) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

}  // namespace platform
