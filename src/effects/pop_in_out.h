#pragma once

#include <glm/vec4.hpp>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

namespace platform {
class Text;
}

/// A strike mark or a pop-up label: pops in with an overshoot and pops out by shrinking and
/// switching its object off. Its two sequences run on the scaled clock and advance after
/// all per-frame calls.
class Pop_in_out final : public platform::Behaviour {
public:
    /// The label that is recoloured; when unset at awake, the text on this object.
    platform::Text* image = nullptr;
    /// Holds max_scale for 3 frames, then settles to 1 in 5.
    Animation_sequence pop_in;
    /// Shrinks to start_scale in 3 frames, then deactivates the object.
    Animation_sequence pop_out;
    float start_scale = 0.3f;
    float max_scale = 1.3f;

    /// Builds both sequences.
    Pop_in_out();
    /// Finds the label when it was not set.
    void awake() override;
    /// Advances both sequences.
    void late_update() override;

    /// Stops a pop-out and starts the pop-in.
    void do_pop_in();
    /// On an active object only: stops a pop-in and starts the pop-out.
    void do_pop_out();
    /// Activates the object as a faint mark (the colour at alpha 0.4), without animation.
    void do_preview(glm::vec4 color);
    /// The label's colour, when there is a label.
    void set_color(glm::vec4 color);

private:
    void set_scale(float scale);
};
