#pragma once

#include "platform/behaviour.h"

struct Path_stop;

/// Moves its UI element along the straight line from first to second (anchored positions).
class Linear_path final : public platform::Behaviour {
public:
    Path_stop* first = nullptr;
    Path_stop* second = nullptr;

    /// Places the element at first.
    void awake() override;
    /// Anchored position = first + (second − first) × t, t clamped to 0..1.
    void lerp(float t);
};
