/*
 * Slides a UI element between recorded stops. Both lerp forms and set_point fetch their stops
 * through at(), so a bad index leaves the element where it was.
 */
#include "effects/recorded_path.h"

#include "effects/path_stop.h"
#include "platform/math.h"
#include "platform/transform.h"

void Recorded_path::awake() {
    set_point(0);
}

void Recorded_path::lerp(float t, int first_point, int second_point) {
    const Path_stop* a = at(first_point);
    const Path_stop* b = at(second_point);
    if (!a || !b) return;
    const float k = platform::math::clamp01(t);
    transform().rect.anchored_position = a->point + (b->point - a->point) * k;
}

void Recorded_path::lerp(float t, int path_index) {
    // On the last stop the second index is out of range, so nothing moves.
    lerp(t, path_index, path_index + 1);
}

void Recorded_path::set_point(int point_index) {
    if (const Path_stop* p = at(point_index)) transform().rect.anchored_position = p->point;
}

const Path_stop* Recorded_path::at(int index) const {
    // The size is cast to int so that a negative index is not compared as a huge unsigned one.
    if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
    return points[static_cast<std::size_t>(index)];
}
