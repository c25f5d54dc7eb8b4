#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/drawable.h"

namespace platform {

class Material;
class Sprite_mask;
struct Sprite;

/// Draws a sprite on its object: at the object's world matrix (position, rotation about
/// z, the mirroring half turn about y, scale), with the sprite's pivot at the origin.
class Sprite_renderer final : public Drawable {
public:
    enum class Draw_mode {
        simple,  // the picture stretched to the drawn size
        sliced,  // corners kept at their size, edges and centre stretched (9-slice)
        tiled,   // corners kept, edges and centre repeated at the sprite's size
    };
    enum class Mask_interaction {
        none,
        visible_inside_mask,  // clipped to a Sprite_mask; nothing drawn without one
    };

    /// What to draw; nothing is drawn while null.
    const Sprite* sprite = nullptr;
    /// Multiplies the picture (RGBA 0..1); alpha 0 draws nothing.
    glm::vec4 color{1.0f};
    /// Shared look; when set, its main colour multiplies color.
    std::shared_ptr<Material> material;
    /// Drawn size in world units before the object's scale; a zero component takes the
    /// sprite's world size. Applies to every draw mode.
    glm::vec2 size{0.0f, 0.0f};
    /// Mirror the picture about the pivot.
    bool flip_x = false;
    bool flip_y = false;
    Draw_mode draw_mode = Draw_mode::simple;
    Mask_interaction mask_interaction = Mask_interaction::none;
    /// The mask used when visible inside a mask; when null, the live mask nearest to this
    /// object is used.
    const Sprite_mask* mask = nullptr;

    /// The size drawn, before scale: size, or the sprite's world size where size is zero.
    glm::vec2 drawn_size() const;

    void draw(Render_context& ctx) override;
};

}  // namespace platform
