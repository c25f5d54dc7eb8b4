#include "frontend/button_window.h"

#include "frontend/button_state.h"

void Button_window::on_enable() {
    if (button) button->set_enabled(true);
}
