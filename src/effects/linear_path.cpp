/*
 * Places a UI element on the straight segment between two stops; with either stop missing, lerp
 * leaves it alone.
 */
#include "effects/linear_path.h"

#include "effects/path_stop.h"
#include "platform/math.h"
#include "platform/transform.h"

void Linear_path::awake() {
    if (first) transform().rect.anchored_position = first->point;
}

void Linear_path::lerp(float t) {
    if (!first || !second) return;
    const float k = platform::math::clamp01(t);
    // From 0 to 10, a t of 0.25 gives 2.5.
    transform().rect.anchored_position = first->point + (second->point - first->point) * k;
}
