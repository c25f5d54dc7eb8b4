/*
 * Paints the dots to match a count: 3 fills indices 0 to 2, and zero or less leaves the whole row
 * empty.
 */
#include "progression/golddots.h"

#include "core/global_settings.h"
#include "platform/image.h"

void Golddots::set_dots(int count) {
    if (!Global_settings::ins) return;
    for (std::size_t i = 0; i < golddots.size(); ++i) {
        if (!golddots[i]) continue;
        golddots[i]->color = static_cast<int>(i) < count ? Global_settings::ins->gold_dot
                                                         : Global_settings::ins->empty_dot;
    }
}
