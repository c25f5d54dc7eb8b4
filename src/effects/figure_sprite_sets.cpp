/*
 * Facing selects the front or back sets, current_index the set, and the shared counter the
 * picture. Changing look or facing redraws at once without resetting the counter, so the animation
 * carries on in step.
 */
#include "effects/figure_sprite_sets.h"

#include <cstddef>

#include "platform/sprite_renderer.h"

void Figure_sprite_sets::set_sprite() {
    const std::vector<Sprite_list>& sets = show_front ? front_sprites : back_sprites;
    if (!spritee || current_index < 0 || current_index >= static_cast<int>(sets.size())) return;
    const std::vector<const platform::Sprite*>& list =
        sets[static_cast<std::size_t>(current_index)].animation;
    if (list.empty()) return;
    // With the counter at 3, a list of two pictures shows picture 0.
    const int frame =
        animation_frame_counter < static_cast<int>(list.size()) ? animation_frame_counter : 0;
    spritee->sprite = list[static_cast<std::size_t>(frame)];
}

void Figure_sprite_sets::change_sprite(int index) {
    current_index = index;
    set_sprite();
}

void Figure_sprite_sets::change_front(bool front) {
    show_front = front;
    set_sprite();
}

void Figure_sprite_sets::do_update(int animation_frames) {
    if (animation_timer.elapsed_this_frame()) {
        const int length =
            front_sprites.empty() ? 0 : static_cast<int>(front_sprites[0].animation.size());
        ++animation_frame_counter;
        if (animation_frame_counter >= length) animation_frame_counter = 0;
        set_sprite();
    }
    // Must come after the test above, since restarting moves start_time and would hide the end
    // just reached. It also starts an idle timer without advancing the picture.
    if (animation_timer.elapsed()) animation_timer.start(animation_frames);
}

void Figure_sprite_sets::start() {
    set_sprite();
}
