#pragma once

#include "core/pool.h"
#include "platform/behaviour.h"

class Pop_in_out;

/// The "+1" label shown where a point was scored. Pooled: it goes back to its pool when
/// its pop-out ends, unless it is kept. Its pop-in and pop-out are started by its own
/// animation component.
class Plus_one final : public platform::Behaviour {
public:
    /// Filled by the scene's pool filler.
    static Pool<Plus_one> pool;

    Pop_in_out* pop = nullptr;
    /// A kept label never returns to the pool.
    bool keep = false;

    /// Returns to the pool in the frame its pop-out finished.
    void update() override;
};
