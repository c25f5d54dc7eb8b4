#pragma once

#include "platform/behaviour.h"

namespace platform {
class Transform;
}

/// Puts its object at connection's world position before its first frame and whenever
/// do_connect is called.
class Connect_transform final : public platform::Behaviour {
public:
    platform::Transform* connection = nullptr;

    void start() override;
    /// World position = connection's world position.
    void do_connect();
};
