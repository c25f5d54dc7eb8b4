#pragma once

#include <vector>

#include "platform/behaviour.h"

struct Record_point;

/// Moves its UI element between the stops of a recorded path (anchored positions).
class Linear_path_multi final : public platform::Behaviour {
public:
    std::vector<Record_point*> points;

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
    const Record_point* at(int index) const;
};
