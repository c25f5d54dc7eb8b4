#pragma once

#include <vector>

#include "core/timer.h"
#include "effects/sprite_list.h"
#include "platform/behaviour.h"

namespace platform {
class Sprite_renderer;
}

/// A figure's front and back sprite sets with one shared frame animation. Set index 0 is
/// the normal look, 1 hurt and 2 dead. Every set of one figure advances together, every
/// `animation_frames` frames, and the frame counter wraps at the length of the first front list;
/// a shorter list shows its first picture while the counter is beyond its end.
class Figure_sprite_sets final : public platform::Behaviour {
public:
    platform::Sprite_renderer* spritee = nullptr;
    std::vector<Sprite_list> front_sprites;
    std::vector<Sprite_list> back_sprites;
    int current_index = 0;
    bool show_front = true;
    Timer animation_timer;
    int animation_frame_counter = 0;

    /// Shows the current frame of the chosen set on `spritee`. A set index with no list, or
    /// an empty list, leaves the picture as it is.
    void set_sprite();
    /// Switches to set `index` (0 normal, 1 hurt, 2 dead) and shows it.
    void change_sprite(int index);
    /// Chooses the front (true) or back sets and shows the current frame.
    void change_front(bool front);
    /// The per-frame step the owning figure calls: advances the frame when `animation_timer`
    /// elapsed this frame, and (re)starts it with animation_frames authored frames when idle.
    void do_update(int animation_frames);

    void start() override;
};
