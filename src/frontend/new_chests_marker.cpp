/*
 * Asks Records how many chests are left and, if there are some, turns the marker on, writes the
 * count into its first child's label and starts the blink when asked.
 */
#include "frontend/new_chests_marker.h"

#include <charconv>

#include "frontend/child_image_blink.h"
#include "platform/game_object.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "progression/records.h"

void New_chests_marker::do_update(bool activate_blink) {
    const int left = Records::calculate_left_chests();
    if (left <= 0) return;
    if (new_chests) {
        new_chests->game_object().set_active(true);
        if (new_chests->child_count() > 0) {
            if (auto* label = new_chests->child(0)->game_object().get<platform::Text>()) {
                // A positive 32-bit count has at most 10 digits, so the conversion always fits and
                // its error code needs no check.
                char digits[12];
                const auto end = std::to_chars(digits, digits + sizeof digits, left).ptr;
                label->text.assign(digits, end);
            }
        }
    }
    if (activate_blink && symbol) symbol->animation.start();
}
