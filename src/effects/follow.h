#pragma once

#include <glm/vec3.hpp>

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Keeps the world offset to target that its object had when it was last enabled.
class Follow final : public platform::Behaviour {
public:
    platform::Transform* target = nullptr;
    /// Own world position minus target's, measured at every enabling.
    glm::vec3 difference{0.0f};

    void on_enable() override;
    void update() override;
};
