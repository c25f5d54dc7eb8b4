#pragma once

#include "platform/behaviour.h"

namespace platform {
class Image;
}

/// One icon of the ball-reserve display: the half-ball image with the whole-ball image
/// drawn over it. Both start fully transparent.
class Ball_reserve_icon final : public platform::Behaviour {
public:
    platform::Image* half = nullptr;
    platform::Image* full = nullptr;

    /// Makes both images transparent.
    void awake() override;
};
