#pragma once

#include "core/timer.h"
#include "platform/behaviour.h"

namespace platform {
class Audio_source;
}

/// Switches its object's sound on or off once its timer (0 frames: at the end of the
/// frame of the call) has run: fade_in plays it and then sets full volume, fade_out stops
/// it. The change is applied in late_update.
class Fade_sound final : public platform::Behaviour {
public:
    /// The audio source of this object, found at awake.
    platform::Audio_source* sound = nullptr;
    Timer timer{0};
    bool fading_in = false;

    void awake() override;
    void late_update() override;

    /// Plays the sound and brings it to full volume when the timer ends.
    void fade_in();
    /// Only while the sound plays: stops it when the timer ends.
    void fade_out();

private:
    // Set by a call, cleared when it took effect: a change is never lost, also when the
    // call came before the clock's advance or during a freeze (no end "this frame" then).
    bool pending_ = false;
};
