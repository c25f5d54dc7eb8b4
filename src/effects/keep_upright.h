#pragma once

#include "platform/behaviour.h"

/// Keeps its object upright however its parent is turned about z: after all per-frame calls
/// its local rotation becomes (own x, own y, −the parent's local z angle). Figures hang
/// their sprite below one, under the squash container, so a dash stretches the figure along
/// its path without drawing it tilted.
class Keep_upright final : public platform::Behaviour {
public:
    /// Applies the counter-rotation now.
    void apply();

    void late_update() override;
};
