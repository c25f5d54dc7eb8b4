#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Holds the marker tiles of one arena layout, where the difficulty symbols sit and the
/// power-up may appear.
class Arena_marker_tiles final : public platform::Behaviour {
public:
    std::vector<platform::Transform*> tiles;
};
