#pragma once

#include "core/animation_sequence_component.h"

/// Breathes its object's scale around 1 by factor, one wave per 40-frame loop.
class Pulse final : public Animation_sequence_component {
public:
    float factor = 0.12f;

    Pulse();
    void awake() override;
};
