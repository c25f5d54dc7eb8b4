#pragma once

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Grows its object with the height of middle after all per-frame calls: size 0 while
/// middle is 0.48 or more below its parent's origin, full size from 0 upward, eased between
/// (a figure rising out of a floor hole).
class Rise_from_floor final : public platform::Behaviour {
public:
    platform::Transform* middle = nullptr;

    void late_update() override;
};
