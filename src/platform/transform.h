#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class Game_object;

/// Layout data of a UI element, kept on the element's transform. Positions are in the
/// canvas's reference pixels; anchors and pivot are fractions of the parent rect.
struct Rect_data {
    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchored_position{0.0f, 0.0f};
    glm::vec2 size_delta{100.0f, 100.0f};
};

/// An axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

/// Position, rotation and scale of an object relative to its parent. The world matrix is
/// parent × local, recomputed lazily when something above or here has changed.
class Transform final {
public:
    explicit Transform(Game_object& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Game_object& game_object() const { return *owner_; }

    glm::vec3 local_position() const { return local_position_; }
    glm::quat local_rotation() const { return local_rotation_; }
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_position(glm::vec3 position);
    void set_local_rotation(const glm::quat& rotation);
    void set_local_scale(glm::vec3 scale);
    /// Euler angles in degrees (each 0..360), applied as z, then x, then y.
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(glm::vec3 degrees);

    /// World-space position, rotation, scale (scale ignores shear from rotated parents).
    glm::vec3 position() const;
    void set_position(glm::vec3 position);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& rotation);
    glm::vec3 lossy_scale() const;
    glm::vec3 euler_angles() const;
    void set_euler_angles(glm::vec3 degrees);

    /// World directions of the local axes, of unit length.
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    const glm::mat4& local_to_world() const;
    glm::mat4 world_to_local() const;
    glm::vec3 transform_point(glm::vec3 local_point) const;
    glm::vec3 inverse_transform_point(glm::vec3 world_point) const;
    glm::vec3 transform_direction(glm::vec3 local_direction) const;

    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr = root). With world_position_stays the world pose is kept.
    /// Parenting under one's own descendant is refused (assert, no change).
    void set_parent(Transform* parent, bool world_position_stays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_[static_cast<std::size_t>(index)]; }
    Transform* find(const char* name) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    bool is_child_of(const Transform& ancestor) const;

    /// Grows whenever this transform or one above it changes; lets physics and UI see moves.
    std::uint32_t version() const;

    /// UI layout data; only read for objects under a canvas.
    Rect_data rect;
    /// The element's rect in screen pixels, written by the canvas layout each frame.
    Rect screen_rect;

private:
    friend class Game_object;
    friend class Scene_manager;
    void mark_dirty();
    void detach_from_parent();

    Game_object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint32_t version_ = 0;
};

}  // namespace platform
