/*
 * Searches the racket records for one equal to Records::gold_number; a single match is enough to
 * show the marker and, on request, start the blink, each skipped when its pointer is unset.
 */
#include "frontend/new_rackets_marker.h"

#include "frontend/child_image_blink.h"
#include "platform/game_object.h"
#include "progression/records.h"

bool New_rackets_marker::any_unseen() {
    for (const Record& record : Records::racket_records)
        if (record.value == Records::gold_number) return true;
    return false;
}

void New_rackets_marker::do_update(bool check_glow) {
    if (!any_unseen()) return;
    if (new_rackets) new_rackets->set_active(true);
    if (check_glow && symbol) symbol->animation.start();
}
