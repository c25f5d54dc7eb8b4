/*
 * Slides a UI element between entries of a point list. Each access goes through at(), whose null
 * result for a bad index turns the whole call into a no-op.
 */
#include "effects/linear_path_multi.h"

#include "effects/record_point.h"
#include "platform/math.h"
#include "platform/transform.h"

void Linear_path_multi::awake() {
    set_point(0);
}

void Linear_path_multi::lerp(float t, int first_point, int second_point) {
    const Record_point* a = at(first_point);
    const Record_point* b = at(second_point);
    if (!a || !b) return;
    const float k = platform::math::clamp01(t);
    transform().rect.anchored_position = a->point + (b->point - a->point) * k;
}

void Linear_path_multi::lerp(float t, int path_index) {
    // From the last entry there is no next one, so the element stays put even at t 0.
    lerp(t, path_index, path_index + 1);
}

void Linear_path_multi::set_point(int point_index) {
    if (const Record_point* p = at(point_index)) transform().rect.anchored_position = p->point;
}

const Record_point* Linear_path_multi::at(int index) const {
    // An empty list fails this test for index 0 too, which lets awake() run without points.
    if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
    return points[static_cast<std::size_t>(index)];
}
