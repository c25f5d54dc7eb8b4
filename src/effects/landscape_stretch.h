#pragma once

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Fills its parent's rect with a UI rect and, on a landscape screen, makes it value times
/// as wide as it is tall (a panel that must not spread over a wide screen).
class Landscape_stretch final : public platform::Behaviour {
public:
    /// When unset at start, this object's rect.
    platform::Transform* rect = nullptr;
    /// Width over height on a landscape screen.
    float value = 1.0f;

    /// Takes the parent's size, then do_it().
    void start() override;
    /// On a screen wider than tall: width = height × value; otherwise nothing.
    void do_it();
};
