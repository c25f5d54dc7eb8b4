#include "core/state_machine.h"

namespace state_machine {

void State_machine::update() {
    check_state_change();
    if (state) execute_action(state->update_action);
    check_state_change();
}

void State_machine::check_state_change() {
    if (state == last_state) return;
    if (last_state) execute_action(last_state->exit_action);
    // The exit callback may have reassigned state: enter whatever is current now.
    if (state) execute_action(state->enter_action);
    last_state = state;
}

void State_machine::execute_action(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace state_machine
