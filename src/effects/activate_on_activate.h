#pragma once

#include "platform/behaviour.h"

namespace platform {
class Game_object;
}

/// Activates another object whenever this one is enabled.
class Activate_on_activate final : public platform::Behaviour {
public:
    /// The object to activate. Named as the scenes name it; it hides Behaviour::game_object
    /// in this class, so this class's own object is reached through Behaviour.
    platform::Game_object* game_object = nullptr;

    void on_enable() override;
};
