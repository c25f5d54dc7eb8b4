#include "frontend/button_window.h"

#include "frontend/button_data.h"

void Button_window::on_enable() {
    if (butt) butt->set_enabled(true);
}
