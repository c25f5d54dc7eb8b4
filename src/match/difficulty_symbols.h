#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Holds a list of transforms: the difficulty symbols of one difficulty.
class Difficulty_symbols final : public platform::Behaviour {
public:
    std::vector<platform::Transform*> list;
};
