/*
 * Blanks both images on waking, skipping one that is unset.
 */
#include "match/ball_reserve_icon.h"

#include "core/tint.h"
#include "platform/image.h"

void Ball_reserve_icon::awake() {
    if (half) Tint::set_image_alpha(*half, 0.0f);
    if (full) Tint::set_image_alpha(*full, 0.0f);
}
