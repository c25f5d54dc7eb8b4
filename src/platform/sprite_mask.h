#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/behaviour.h"

namespace platform {

class Renderer;
struct Sprite;

/// A convex area that sprites can be clipped to (Sprite_renderer::Mask_interaction). It
/// draws nothing itself. Its shape lies on the sprite's rectangle (pivot and size) in the
/// object's local space and follows the object's world matrix.
class Sprite_mask final : public Behaviour {
public:
    enum class Shape {
        ellipse,    // the ellipse inscribed in the rectangle (the floor hole)
        rectangle,  // the rectangle itself
        polygon,    // the convex polygon in points
    };
    static constexpr int max_points = 64;

    /// Gives the rectangle's pivot and size; may be null (centre pivot, size below).
    const Sprite* sprite = nullptr;
    Shape shape = Shape::ellipse;
    /// Rectangle size in world units before scale; zero uses the sprite's world size (or 1 × 1).
    glm::vec2 size{0.0f, 0.0f};
    /// Convex polygon corners in local units, for Shape::polygon (at most max_points).
    std::vector<glm::vec2> points;
    /// Corners of the polygon that stands in for the ellipse (3..max_points).
    int ellipse_segments = 40;

    /// Writes the outline's corners in world x, y to out; returns how many (0 if capacity
    /// is too small for the shape, or the polygon has fewer than 3 points).
    int world_outline(glm::vec2* out, int capacity) const;
    /// World position of the rectangle's centre.
    glm::vec2 world_center() const;

    void on_enable() override;
    void on_disable() override;

private:
    glm::vec2 local_min() const;
    glm::vec2 local_size() const;

    Renderer* renderer_ = nullptr;
};

}  // namespace platform
