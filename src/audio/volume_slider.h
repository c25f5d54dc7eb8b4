#pragma once

#include "platform/behaviour.h"

namespace platform {
class Audio_source;
}

/// Sets a source's volume from a linear slider value, squared so that the slider's travel
/// sounds even to the ear.
class Volume_slider final : public platform::Behaviour {
public:
    /// The source to drive; when unset, the one on this object.
    platform::Audio_source* audio = nullptr;
    /// Slider value in [0, 1]; the source gets volume².
    float volume = 1.0f;

    void on_enable() override;
    void update() override;

private:
    void apply();
};
