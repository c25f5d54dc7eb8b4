#pragma once

#include "core/animation_sequence_component.h"

class Fader;

namespace platform {
class Text;
}

/// The lead-in of the rewarded-video offer: at the end of its first segment the background
/// dims (the fader's fade_out_background) and text appears; during the second segment
/// text fades in from transparent white. Keyframe times come from the scene; it starts
/// whenever it is enabled.
class Video final : public Animation_sequence_component {
public:
    platform::Text* text = nullptr;
    Fader* fader = nullptr;

    /// Attaches the two segments' callbacks.
    void awake() override;
};
