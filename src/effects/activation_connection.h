#pragma once

#include "platform/behaviour.h"

namespace platform {
class Game_object;
}

/// Shows connected_object while this one is enabled and hides it when this one is
/// disabled.
class Activation_connection final : public platform::Behaviour {
public:
    platform::Game_object* connected_object = nullptr;

    void on_enable() override;
    void on_disable() override;
};
