#pragma once

#include "platform/behaviour.h"

namespace platform {
class Text;
}

/// A number and the label that shows it; data only, read and written by its screen.
class Number_label final : public platform::Behaviour {
public:
    int points = 0;
    platform::Text* points_display = nullptr;
};
