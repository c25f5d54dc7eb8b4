/*
 * Empties the line's label on awake, if one is set.
 */
#include "progression/chest_points_line.h"

#include "platform/text.h"

void Chest_points_line::awake() {
    if (points_display) points_display->text.clear();
}
