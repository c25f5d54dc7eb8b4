#pragma once

#include "core/pool.h"
#include "platform/behaviour.h"

class Pop_in_out;

/// The "-½" label shown where the player was hurt. Pooled: it goes back to its pool when
/// its pop-out ends. Its pop-in and pop-out are started by its own animation component.
class Minus_half final : public platform::Behaviour {
public:
    /// Filled by the scene's pool filler.
    static Pool<Minus_half> pool;

    Pop_in_out* pop = nullptr;

    /// Returns to the pool in the frame its pop-out finished.
    void update() override;
};
