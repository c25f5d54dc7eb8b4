/*
 * Colours a row of dots by index: those below the count look filled, the rest empty, so a count
 * beyond the row fills it all. Null entries are skipped.
 */
#include "progression/gold_dots.h"

#include "core/global_settings.h"
#include "platform/image.h"

void Gold_dots::set_dots(int count) {
    if (!Global_settings::instance) return;
    for (std::size_t i = 0; i < gold_dots.size(); ++i) {
        if (!gold_dots[i]) continue;
        gold_dots[i]->color = static_cast<int>(i) < count ? Global_settings::instance->gold_dot
                                                          : Global_settings::instance->empty_dot;
    }
}
