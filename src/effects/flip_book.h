#pragma once

#include <vector>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

namespace platform {
class Sprite_renderer;
struct Sprite;
}  // namespace platform

/// Plays an array of sprites once as a flip-book (dust puffs and other one-shot effects).
/// With n sprites the scene gives `animation` n − 1 keyframe times: segment i ends by showing
/// sprite i + 1. Enabling the object replays it; once the sequence is over the renderer is
/// switched off.
class Flip_book final : public platform::Behaviour {
public:
    platform::Sprite_renderer* renderer = nullptr;
    Animation_sequence animation;
    /// Turn the object by a random whole angle about z at every start.
    bool random_rotation = true;
    std::vector<const platform::Sprite*> sprites;
    /// The picture shown now.
    int index = 0;

    /// Builds the flip-book's callbacks from `sprites`; do not change `sprites` afterwards.
    void awake() override;
    /// Starts the flip-book, switches the renderer on and picks the random turn.
    void on_enable() override;
    /// Advances the flip-book; switches the renderer off once it has finished.
    void update() override;

private:
    void show(int sprite_index);
};
