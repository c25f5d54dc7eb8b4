#pragma once

#include <functional>
#include <utility>

namespace state_machine {

/// One state of a State_machine: up to three callbacks. States are compared by identity,
/// so an owner keeps one object per state.
class State final {
public:
    using Action = std::function<void()>;

    /// Note the order: update first.
    explicit State(Action update = {}, Action enter = {}, Action exit = {})
        : enter_action(std::move(enter)),
          update_action(std::move(update)),
          exit_action(std::move(exit)) {}

    Action enter_action;
    Action update_action;
    Action exit_action;
};

}  // namespace state_machine
