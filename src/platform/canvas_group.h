#pragma once

#include "platform/behaviour.h"

namespace platform {

/// Fades and gates a whole UI subtree: its alpha multiplies everything drawn at and below
/// its object; with blocks_raycasts off, pointers pass through the subtree to what lies
/// beneath; with interactable off, the subtree still blocks pointers but receives no
/// pointer events. A disabled group has no effect.
class Canvas_group final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};

}  // namespace platform
