#pragma once

#include <vector>

#include "platform/behaviour.h"

struct Path_stop;

/// Moves its UI element between the stops of a recorded path (anchored positions).
class Recorded_path final : public platform::Behaviour {
public:
    std::vector<Path_stop*> points;

    /// Places the element at entry 0.
    void awake() override;
    /// Interpolates from entry first_point to entry second_point, t clamped to 0..1.
    /// Indices outside the list do nothing.
    void lerp(float t, int first_point, int second_point);
    /// Interpolates from entry path_index to the next one.
    void lerp(float t, int path_index);
    /// Places the element at that entry; an index outside the list does nothing.
    void set_point(int point_index);

private:
    const Path_stop* at(int index) const;
};
