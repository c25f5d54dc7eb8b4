/*
 * Re-enables the window's button and makes it the preferred focus whenever the window is enabled.
 */
#include "frontend/button_window.h"

#include "frontend/button_state.h"

void Button_window::on_enable() {
    if (!button) return;
    button->set_enabled(true);
    button->preferred_focus = true;
}
