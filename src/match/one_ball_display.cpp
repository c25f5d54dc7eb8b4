/*
 * Sets both images, where present, to zero alpha on waking.
 */
#include "match/one_ball_display.h"

#include "core/helper.h"
#include "platform/image.h"

void One_ball_display::awake() {
    if (half) Helper::set_alpha_image(*half, 0.0f);
    if (full) Helper::set_alpha_image(*full, 0.0f);
}
