#pragma once

namespace platform {
class Graphic;
class Sprite_renderer;
}  // namespace platform

/// Colour setters that change one part of a picture's colour and keep the rest.
namespace Tint {

/// Colour alpha = alpha; red, green and blue kept.
void set_alpha(platform::Sprite_renderer& renderer, float alpha);
/// The same for a UI image or text.
void set_image_alpha(platform::Graphic& graphic, float alpha);
/// Colour = (value, value, value), alpha kept: a grey level over the picture.
void set_grey(platform::Sprite_renderer& renderer, float value);

}  // namespace Tint
