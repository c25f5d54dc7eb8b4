#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Audio_source;
class Canvas_group;
}  // namespace platform

/// A window's appear and leave. Appearing (whenever the object is enabled): the window
/// takes pointer hits, grows from 0.3 to full size in 5 frames and bounces down to 0.9 and
/// back in 11; pop_sound plays 0.138 s after the enabling. Leaving (do_slide_out): pointers
/// pass through, it shrinks to 0.3 in 6 frames and deactivates.
class Slide_in final : public Animation_sequence_component {
public:
    platform::Canvas_group* group = nullptr;
    platform::Audio_source* pop_sound = nullptr;
    /// The leave; updated in this component's update.
    Animation_sequence slide_out;

    /// Seconds from enabling to the pop sound.
    static constexpr double pop_sound_delay = 0.138;

    void awake() override;
    void on_enable() override;
    void update() override;

    /// Starts the leave.
    void do_slide_out();

private:
    void set_scale(float scale);
};
