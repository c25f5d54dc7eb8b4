/*
 * Translates pointer and focus callbacks into flags that other code polls. Events set the flags
 * during a frame, end_of_frame clears the short-lived ones, and the held state lasts until a
 * release, an exit or a disable.
 */
#include "frontend/button_state.h"

#include "platform/engine.h"

void Button_state::reset_values() {
    down = false;
    up = false;
    click = false;
    drag_start = false;
    drag_end = false;
    pointer_out = false;
    step = 0;
}

void Button_state::set_position(glm::vec2 screen_position) {
    if (!platform::Engine::exists()) return;
    platform::Engine::get().ui().move_to_screen_point(transform(), screen_position);
}

void Button_state::do_drag() {
    // Testing down as well moves the element once even when press and release fall in the same
    // frame.
    if (down || dragging) set_position(position);
}

void Button_state::end_of_frame() {
    reset_values();
}

void Button_state::on_disable() {
    reset_values();
    // No release may reach a disabled button, so the held state is dropped here.
    is_down = false;
    dragging = false;
}

void Button_state::on_pointer_down(const platform::Pointer_event& event) {
    position = event.position;
    down = true;
    dragging = true;
    is_down = true;
    touch_id = event.pointer_id;
}

void Button_state::on_pointer_up(const platform::Pointer_event&) {
    up = true;
    dragging = false;
    is_down = false;
}

void Button_state::on_pointer_click(const platform::Pointer_event&) {
    click = true;
}

void Button_state::on_begin_drag(const platform::Pointer_event&) {
    drag_start = true;
}

void Button_state::on_drag(const platform::Pointer_event& event) {
    position = event.position;
}

// Ends the drag only; is_down waits for the release or the exit.
void Button_state::on_end_drag(const platform::Pointer_event&) {
    dragging = false;
    drag_end = true;
}

void Button_state::on_pointer_exit(const platform::Pointer_event&) {
    // dragging stays set, so an element being dragged keeps following a pointer that slipped off
    // it.
    is_down = false;
    pointer_out = true;
}

bool Button_state::on_focus_move(platform::Navigation move) {
    // Returning false leaves the move unused, so no step is recorded.
    if (!slider || (move != platform::Navigation::left && move != platform::Navigation::right))
        return false;
    step = move == platform::Navigation::left ? -1 : 1;
    return true;
}
