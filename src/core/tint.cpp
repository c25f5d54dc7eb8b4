/*
 * Writes straight into the colour vector, whose w component is alpha; set_grey reads w back so
 * that a fade in progress survives.
 */
#include "core/tint.h"

#include <glm/glm.hpp>

#include "platform/graphic.h"
#include "platform/sprite_renderer.h"

namespace Tint {

void set_alpha(platform::Sprite_renderer& renderer, float alpha) {
    renderer.color.w = alpha;
}

void set_image_alpha(platform::Graphic& graphic, float alpha) {
    graphic.color.w = alpha;
}

void set_grey(platform::Sprite_renderer& renderer, float value) {
    renderer.color = glm::vec4(value, value, value, renderer.color.w);
}

}  // namespace Tint
