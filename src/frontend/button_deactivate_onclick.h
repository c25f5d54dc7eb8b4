#pragma once

#include "platform/behaviour.h"

class Button_data;

/// Hides its own object when its button is clicked.
class Button_deactivate_onclick final : public platform::Behaviour {
public:
    /// The button on this object, found when created.
    Button_data* data = nullptr;

    void awake() override;
    void update() override;
};
