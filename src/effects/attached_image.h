#pragma once

#include "platform/behaviour.h"

namespace platform {
class Sprite;
class Sprite_renderer;
}  // namespace platform

/// An image attached to a figure (eyes, hands, racket) that is drawn just behind it or just
/// in front of it. Plain data: the figure sets `behind` when it turns, and the figure's
/// Sort_by_height places the image in the draw order.
class Attached_image final : public platform::Behaviour {
public:
    platform::Sprite_renderer* renderer = nullptr;
    /// Drawn behind the figure (it shows its back) rather than in front.
    bool behind = false;
    /// Takes over the alpha of the figure's sprite each frame (blinking, fading).
    bool copy_alpha = false;
    /// Extra order steps added to the image's place.
    int sort_add = 1;
    /// When set, the pictures shown while the figure shows its front and its back (a rider
    /// seen from behind); unset, the picture stays as it is.
    const platform::Sprite* front_sprite = nullptr;
    const platform::Sprite* back_sprite = nullptr;
};
