#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/graphic.h"

namespace platform {

class Material;
struct Sprite;

/// How an Image fills its rect.
enum class Image_type {
    /// The whole picture stretched over the rect (or fitted, with preserve_aspect).
    simple,
    /// Nine slices: corners keep their size, edges stretch along, the centre both ways.
    /// Uses the sprite's borders; a sprite without borders draws as simple.
    sliced,
};

/// Draws a sprite (or, without one, a plain colour) over its element's rect, tinted by
/// color. Sprites are borrowed: the atlas that owns them must outlive the image's use.
class Image final : public Graphic {
public:
    const Sprite* sprite = nullptr;
    /// Shown instead of sprite while set (a pressed look, say).
    const Sprite* override_sprite = nullptr;
    Image_type type = Image_type::simple;
    /// Shared look; when set, its main colour multiplies color.
    std::shared_ptr<Material> material;
    /// Simple drawing: fit the picture inside the rect keeping its proportions; the spare
    /// room is shared out by the element's pivot.
    bool preserve_aspect = false;
    /// Sliced drawing: draw the centre slice too.
    bool fill_center = true;
    /// Sliced drawing: border sizes are divided by this.
    float pixels_per_unit_multiplier = 1.0f;

    /// The sprite drawn now: override_sprite if set, else sprite.
    const Sprite* active_sprite() const { return override_sprite ? override_sprite : sprite; }
    /// Sizes the element to its sprite's world size in the canvas's reference units.
    void set_native_size();

    void draw(Ui_draw_context& context, const Ui_node& node) override;
};

}  // namespace platform
