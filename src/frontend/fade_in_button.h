#pragma once

#include "core/animation_sequence_component.h"

namespace platform {
class Canvas_group;
}

/// Fades a canvas group (a group of buttons, say) in or out over frames; enabling always
/// fades in.
class Fade_in_button final : public Animation_sequence_component {
public:
    int frames = 6;
    platform::Canvas_group* group = nullptr;
    bool fade_in = true;

    void awake() override;
    void on_enable() override;

    void start_fade_in();
    void start_fade_out();
};
