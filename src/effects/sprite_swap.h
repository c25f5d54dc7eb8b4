#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace platform {
class Image;
class Sprite_renderer;
struct Sprite;
}  // namespace platform

/// Swaps the picture of its object by index: the UI image's override sprite and the sprite
/// renderer's sprite, whichever of the two the object has (wall segments use it).
class Sprite_swap final : public platform::Behaviour {
public:
    std::vector<const platform::Sprite*> sprites;
    platform::Image* image = nullptr;
    platform::Sprite_renderer* sprite = nullptr;
    int current_index = 0;

    /// Shows sprites[index] on the image and the renderer. An index outside the list
    /// changes nothing.
    void set_sprite(int index);
    /// Shows sprites[index] and remembers it, but only when index differs from
    /// current_index: asking for the current index does nothing, even if the picture was
    /// changed by other means.
    void change_sprite(int index);

    /// Looks the image and the renderer up on this object and shows current_index.
    void awake() override;
};
