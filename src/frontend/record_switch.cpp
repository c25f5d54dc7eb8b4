#include "frontend/record_switch.h"

#include "frontend/button_state.h"
#include "frontend/press_button.h"
#include "platform/text.h"
#include "progression/record.h"

void Record_switch::on_enable() {
    if (record) show(record->value > 0);
}

void Record_switch::late_update() {
    if (!button || !button->button || !record) return;
    if (!button->button->down) {
        // The record changed elsewhere (the window's own fullscreen key): show it.
        if (button->is_down != (record->value > 0)) show(record->value > 0);
        return;
    }
    const bool on = button->is_down;
    record->store(on ? 1 : 0);
    show(on);
    if (on_change) on_change();
}

void Record_switch::show(bool on) {
    if (button) {
        button->store_start_pos();  // before the first display moves the caption
        button->display(on);
    }
    if (caption) caption->text = on ? on_text : off_text;
}
