#pragma once

#include "platform/behaviour.h"

class Button_state;

/// Hides its own object when its button is clicked.
class Deactivate_on_click final : public platform::Behaviour {
public:
    /// The button on this object, found when created.
    Button_state* data = nullptr;

    void awake() override;
    void update() override;
};
