#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace platform {
class Particle_system;
class Sprite_renderer;
class Transform;
}  // namespace platform

class Attached_image;

/// Draw order from the height on screen: after all per-frame calls the sorting order of
/// `renderer` (and `particles`) becomes order_add − y, with y = the anchor's world y × 100
/// truncated toward zero, so lower objects are drawn over higher ones, one step per 0.01
/// world units. Attached images sit 3 steps behind or in front of their figure.
class Sort_by_height final : public platform::Behaviour {
public:
    platform::Sprite_renderer* renderer = nullptr;
    platform::Particle_system* particles = nullptr;
    /// The point whose height decides the order (a figure's floor point).
    platform::Transform* anchor = nullptr;
    /// Where the attached images are collected from.
    platform::Transform* parent = nullptr;
    int order_add = 0;
    std::vector<Attached_image*> eyes_and_rackets;

    /// The order step of a world height: y × 100 truncated toward zero.
    static int height_steps(float world_y);

    /// Refills `eyes_and_rackets` with every Attached_image below `parent` (inactive ones
    /// included) and looks `renderer` and `particles` up on this object. Scene builders call it
    /// once the figure is complete. Allocates.
    void collect_parts();
    /// Writes the sorting orders (see the class comment). Does nothing without an anchor.
    void apply_order();

    void late_update() override;
};
