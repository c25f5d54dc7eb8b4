#pragma once

#include "platform/behaviour.h"

namespace platform {
class Text;
}

/// One line of the chest window's count: a source of chest points (the score, a bonus)
/// with the label that counts it up. The window activates its object when its turn comes.
class Chest_points_line final : public platform::Behaviour {
public:
    platform::Text* points_display = nullptr;
    /// The part's chest points, set when it is queued.
    int points = 0;

    /// Clears the label, so a part shows nothing until it is counted.
    void awake() override;
};
