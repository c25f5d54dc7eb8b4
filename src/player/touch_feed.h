#pragma once

#include <vector>

#include "platform/input.h"

/// A stand-in for the screen's touches: a built-in player (autoplay, tests) hands the stick
/// the same fingers a hand would. The list uses the engine's conventions (stable ids, in the
/// order the fingers went down, y up) but its positions are the stick's reference pixels
/// (Player_input), so the fingers mean the same at any screen size.
class Touch_feed {
public:
    virtual ~Touch_feed() = default;
    /// The touches of this frame; read once per frame by the input reader.
    virtual const std::vector<platform::Touch>& touches() const = 0;
};
