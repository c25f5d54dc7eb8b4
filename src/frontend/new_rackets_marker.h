#pragma once

#include "platform/behaviour.h"

class Child_image_blink;

namespace platform {
class Game_object;
}

/// The marker of rackets unlocked but not yet looked at in the closet, on a button.
class New_rackets_marker final : public platform::Behaviour {
public:
    /// The marker.
    platform::Game_object* new_rackets = nullptr;
    /// The button's symbol, blinking to draw the eye.
    Child_image_blink* symbol = nullptr;

    /// True if any racket record, plain or gold, holds 7 (unlocked, not yet seen).
    static bool any_unseen();
    /// With an unseen racket: shows the marker and, with check_glow, starts the symbol's
    /// blink. Otherwise changes nothing.
    void do_update(bool check_glow = true);
};
