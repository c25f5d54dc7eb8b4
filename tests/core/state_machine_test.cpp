/*
 * Checks the order in which a State_machine calls the enter, update and exit callbacks of its
 * states. A caller requests a change by assigning machine.state; update() compares that with
 * last_state, runs exit and enter when they differ, then updates the current state. The callbacks
 * write to the journal, and take() reads and empties it between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/state_machine.h"

namespace {

using state_machine::State;
using state_machine::State_machine;
using Log = std::vector<std::string>;

/// Three states A, B, C that write every callback to a journal.
class Machine : public ::testing::Test {
protected:
    Machine() {
        for (State* s : {&a, &b, &c}) {
            const std::string name = s == &a ? "A" : s == &b ? "B" : "C";
            s->enter_action = [this, name] { journal.push_back("enter " + name); };
            s->update_action = [this, name] { journal.push_back("update " + name); };
            s->exit_action = [this, name] { journal.push_back("exit " + name); };
        }
    }
    Log take() { return std::exchange(journal, {}); }

    State a, b, c;
    State_machine machine;
    Log journal;
};

TEST_F(Machine, FirstUpdateEntersTheInitialStateThenUpdatesIt) {
    EXPECT_EQ(machine.state, nullptr);
    EXPECT_EQ(machine.last_state, nullptr);
    machine.update();  // no state: nothing happens
    EXPECT_EQ(take(), Log{});
    machine.state = &a;
    machine.update();
    EXPECT_EQ(take(), (Log{"enter A", "update A"}));
    EXPECT_EQ(machine.last_state, &a);
    machine.update();
    EXPECT_EQ(take(), (Log{"update A"}));
}

TEST_F(Machine, RequestsBetweenCallsTakeEffectAtTheNextCall) {
    const struct {
        const char* name;
        // Each assignment overwrites the one before, and what counts is the value found at the
        // next update. Going to B and back to A therefore leaves A equal to last_state, with no
        // exit or enter.
        std::vector<State*> requests;
        Log expected;
    } cases[] = {
        {"one", {&b}, {"exit A", "enter B", "update B"}},
        {"two", {&b, &c}, {"exit A", "enter C", "update C"}},
        {"there and back", {&b, &a}, {"update A"}},
        {"same state", {&a}, {"update A"}},
    };
    for (const auto& t : cases) {
        State_machine m;
        m.state = &a;
        m.update();
        take();
        for (State* s : t.requests)
            m.state = s;
        m.update();
        EXPECT_EQ(take(), t.expected) << t.name;
    }
}

TEST_F(Machine, RequestFromTheUpdateCallbackRunsRightAfterIt) {
    a.update_action = [this] {
        journal.push_back("update A");
        machine.state = &b;
    };
    machine.state = &a;
    machine.update();
    // The change is handled after the update callback, within the same call, but B's own update
    // waits for the next one, so a single call doesn't update two states.
    EXPECT_EQ(take(), (Log{"enter A", "update A", "exit A", "enter B"}));
    machine.update();
    EXPECT_EQ(take(), (Log{"update B"}));
}

TEST_F(Machine, ExitCallbackMayRedirectTheTransition) {
    a.exit_action = [this] {
        journal.push_back("exit A");
        machine.state = &c;
    };
    machine.state = &a;
    machine.update();
    take();
    machine.state = &b;
    machine.update();
    // The target is read again after the exit callback, so B is neither entered nor exited.
    EXPECT_EQ(take(), (Log{"exit A", "enter C", "update C"}));
    EXPECT_EQ(machine.last_state, &c);
}

TEST_F(Machine, EmptyStateIdles) {
    State empty;
    machine.state = &a;
    machine.update();
    take();
    machine.state = &empty;
    machine.update();
    machine.update();
    // Unset callbacks are skipped, but the empty state still becomes last_state, so A is exited
    // once and not again on the second update.
    EXPECT_EQ(take(), (Log{"exit A"}));
    EXPECT_EQ(machine.last_state, &empty);
    machine.state = &b;
    machine.update();
    EXPECT_EQ(take(), (Log{"enter B", "update B"}));
}

TEST(State, ConstructorTakesUpdateFirst) {
    std::string called;
    // The three arguments are callables of the same shape, so swapping them would still compile;
    // the letters show which one landed where.
    State s([&] { called += "u"; }, [&] { called += "e"; }, [&] { called += "x"; });
    State_machine::execute_action(s.update_action);
    State_machine::execute_action(s.enter_action);
    State_machine::execute_action(s.exit_action);
    State_machine::execute_action({});  // an unset callback is skipped
    EXPECT_EQ(called, "uex");
}

}  // namespace
