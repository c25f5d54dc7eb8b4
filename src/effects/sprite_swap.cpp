/*
 * Maps an index to a picture and writes it to whichever display components awake found. Before
 * awake, or without such components, the pictures go nowhere.
 */
#include "effects/sprite_swap.h"

#include <cstddef>

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/sprite_renderer.h"

void Sprite_swap::set_sprite(int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) return;
    const platform::Sprite* picture = sprites[static_cast<std::size_t>(index)];
    if (image) image->override_sprite = picture;
    if (sprite) sprite->sprite = picture;
}

void Sprite_swap::change_sprite(int index) {
    if (index == current_index) return;
    set_sprite(index);
    current_index = index;
}

void Sprite_swap::awake() {
    image = game_object().get<platform::Image>();
    sprite = game_object().get<platform::Sprite_renderer>();
    // Calls set_sprite directly because change_sprite would return at once for the index already
    // current.
    set_sprite(current_index);
}
