#pragma once

#include "platform/behaviour.h"

namespace platform {
class Sprite_renderer;
}

/// An image attached to a figure (eyes, hands, racket) that is drawn just behind it or just
/// in front of it. Plain data: the figure sets `behind` when it turns, and the figure's
/// Y_to_sort places the image in the draw order.
class Behind_or_in_front final : public platform::Behaviour {
public:
    platform::Sprite_renderer* renderer = nullptr;
    /// Drawn behind the figure (it shows its back) rather than in front.
    bool behind = false;
    /// Takes over the alpha of the figure's sprite each frame (blinking, fading).
    bool copy_alpha = false;
    /// Extra order steps added to the image's place.
    int sort_add = 1;
};
