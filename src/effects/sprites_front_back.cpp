/*
 * Animates a figure from two groups of picture sets, front and back. The set index, the side and
 * the frame counter are kept apart, and set_sprite combines them, so changing set or side keeps
 * the animation's phase.
 */
#include "effects/sprites_front_back.h"

#include <cstddef>

#include "platform/sprite_renderer.h"

void Sprites_front_back::set_sprite() {
    const std::vector<Sprite_list>& sets = show_front ? front_sprites : back_sprites;
    if (!spritee || current_index < 0 || current_index >= static_cast<int>(sets.size())) return;
    const std::vector<const platform::Sprite*>& list =
        sets[static_cast<std::size_t>(current_index)].anim;
    if (list.empty()) return;
    // A set shorter than the counter shows its first picture instead of reading past the end.
    const int frame = anim_frame_counter < static_cast<int>(list.size()) ? anim_frame_counter : 0;
    spritee->sprite = list[static_cast<std::size_t>(frame)];
}

void Sprites_front_back::change_sprite(int index) {
    current_index = index;
    set_sprite();
}

void Sprites_front_back::change_front(bool front) {
    show_front = front;
    set_sprite();
}

void Sprites_front_back::do_update(int anim_frames) {
    if (anim_timer.elapsed_this_frame()) {
        // The first front set decides the loop length for all sets: with 4 pictures the counter
        // runs 0, 1, 2, 3, 0.
        const int length =
            front_sprites.empty() ? 0 : static_cast<int>(front_sprites[0].anim.size());
        ++anim_frame_counter;
        if (anim_frame_counter >= length) anim_frame_counter = 0;
        set_sprite();
    }
    // A changed anim_frames takes effect from the next restart.
    if (anim_timer.elapsed()) anim_timer.start(anim_frames);
}

void Sprites_front_back::start() {
    set_sprite();
}
