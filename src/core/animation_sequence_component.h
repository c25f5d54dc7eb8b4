#pragma once

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

/// Base of the small behaviours that run one Animation_sequence by themselves: the sequence
/// starts before the first frame and again at every re-enabling (when start_on_enable), and
/// advances after all per-frame calls of each frame. Subclasses attach the callbacks when
/// they are created.
class Animation_sequence_component : public platform::Behaviour {
public:
    /// Keyframe times and looping flag come from the scene.
    Animation_sequence animation;
    /// Start the sequence at the first start and at every later enabling.
    bool start_on_enable = true;

    /// First start: starts the sequence once (the first enabling is served here).
    void start() override;
    /// Later enablings restart the sequence.
    void on_enable() override;
    /// Advances the sequence; a subclass may replace it.
    void late_update() override;

protected:
    Animation_sequence_component() = default;

private:
    bool started_ = false;
};
