#pragma once

#include <functional>

#include "core/animation_sequence_component.h"

/// Pops a label in when its sequence starts and out when the first segment ends (keyframe
/// times from the scene). The pop itself belongs to the label's strike-mark animation, which
/// the match provides: until then `pop` holds its two operations as hooks.
class Plus_one_animation final : public Animation_sequence_component {
public:
    /// The label's pop-in and pop-out; unset hooks do nothing.
    struct Pop_hooks {
        std::function<void()> do_pop_in;
        std::function<void()> do_pop_out;
    };
    Pop_hooks pop;

    void awake() override;
};
