#pragma once

#include <functional>

#include "core/state.h"

namespace state_machine {

/// A minimal state machine. Assign `state` to request a transition; the old state's exit and
/// the new state's enter run lazily inside the next update(), around the update callback.
/// The machine does not own its states.
class State_machine final {
public:
    /// The current state; assign it from anywhere to request a transition.
    State* state = nullptr;
    /// The state whose enter callback ran last.
    State* last_state = nullptr;

    /// Pending transition, then the current state's update callback, then any transition
    /// that callback requested.
    void update();
    /// Runs exit of last_state and enter of state when they differ; does nothing otherwise.
    void check_state_change();
    /// Invokes action when it is set.
    static void execute_action(const std::function<void()>& action);
};

}  // namespace state_machine
