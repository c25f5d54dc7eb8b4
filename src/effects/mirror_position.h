#pragma once

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Puts its object at target's world position after all per-frame calls.
class Mirror_position final : public platform::Behaviour {
public:
    platform::Transform* target = nullptr;

    void late_update() override;
};
