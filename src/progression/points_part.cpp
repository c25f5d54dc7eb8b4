/*
 * Blanks the points label on waking, so text it was set up with does not linger.
 */
#include "progression/points_part.h"

#include "platform/text.h"

void Points_part::awake() {
    if (points_display) points_display->text.clear();
}
