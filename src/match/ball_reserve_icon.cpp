#include "match/ball_reserve_icon.h"

#include "core/helper.h"
#include "platform/image.h"

void Ball_reserve_icon::awake() {
    if (half) Helper::set_alpha_image(*half, 0.0f);
    if (full) Helper::set_alpha_image(*full, 0.0f);
}
