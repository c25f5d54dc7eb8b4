#pragma once

#include "platform/behaviour.h"

namespace platform {
class Game_object;
}

/// Deactivates another object whenever this one is disabled.
class Deactivate_on_deactivate final : public platform::Behaviour {
public:
    /// The object to deactivate. Named as the scenes name it; it hides
    /// Behaviour::game_object in this class, so this class's own object is reached through
    /// Behaviour.
    platform::Game_object* game_object = nullptr;

    void on_disable() override;
};
