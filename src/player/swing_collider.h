#pragma once

#include "core/timer.h"
#include "platform/behaviour.h"

namespace platform {
class Circle_collider;
}

/// The keyboard swing's hit area on the swing effect object: live for the physics steps of
/// the swing's frame and of the next frames until 2 ticks have passed. In touch mode it
/// stays off, since the racket swings by itself there.
class Swing_collider final : public platform::Behaviour {
public:
    /// The area, on the "swing_anim" layer (scene).
    platform::Circle_collider* collider = nullptr;
    /// How long the area stays live: 1 frame.
    Timer timer{1};

    /// Touch mode: the area off. Keyboard mode: the area on, and the timer restarted.
    void on_enable() override;
    /// Switches the area off once its frame is over.
    void late_update() override;
    /// Ends the area at once (the swing already hit).
    void stop();
};
