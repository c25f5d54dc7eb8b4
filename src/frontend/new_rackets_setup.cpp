/*
 * Looks for a racket record with the value 7 and stops at the first; without one, do_update leaves
 * marker and blink as they are.
 */
#include "frontend/new_rackets_setup.h"

#include "frontend/child_blink.h"
#include "platform/game_object.h"
#include "progression/data.h"

bool New_rackets_setup::any_unseen() {
    for (const Data_record& record : Data::racket_records)
        if (record.value == 7) return true;
    return false;
}

void New_rackets_setup::do_update(bool check_glow) {
    if (!any_unseen()) return;
    if (new_rackets) new_rackets->set_active(true);
    if (check_glow && symbol) symbol->animation.start();
}
