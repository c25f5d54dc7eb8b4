/*
 * Keeps a tree of local poses and derives world poses on demand. Setters store a local value and
 * call mark_dirty, which flags the whole subtree; local_to_world later rebuilds the flagged
 * matrices up the parent chain. World setters convert into the parent's space and go through the
 * local ones. Links are raw pointers held at both ends, so a change of parent must update the
 * child's pointer and the parent's list together.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/math.h"

namespace platform {

namespace {
// Shared by all transforms; it starts at 1, while a transform not yet marked has version 0.
std::uint32_t next_version = 1;
}

Transform::Transform(Game_object& owner) : owner_(&owner) {}

// Goes through children that are already dirty as well, because their version must change again
// for anyone comparing it.
void Transform::mark_dirty() {
    dirty_ = true;
    version_ = next_version++;
    for (Transform* child : children_)
        child->mark_dirty();
}

std::uint32_t Transform::version() const {
    return version_;
}

void Transform::set_local_position(glm::vec3 position) {
    local_position_ = position;
    mark_dirty();
}

void Transform::set_local_rotation(const glm::quat& rotation) {
    // Normalised on every store, so rounding errors do not build up into a stretch of the matrix.
    local_rotation_ = glm::normalize(rotation);
    mark_dirty();
}

void Transform::set_local_scale(glm::vec3 scale) {
    local_scale_ = scale;
    mark_dirty();
}

glm::vec3 Transform::local_euler_angles() const {
    return math::euler_angles(local_rotation_);
}

void Transform::set_local_euler_angles(glm::vec3 degrees) {
    set_local_rotation(math::from_euler(degrees));
}

const glm::mat4& Transform::local_to_world() const {
    if (dirty_) {
        // Applied right to left: scale, rotate, translate. The point (1, 0, 0) with scale 2, a 90°
        // turn about z and position (5, 0, 0) ends at (5, 2, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                          glm::mat4_cast(local_rotation_) *
                          glm::scale(glm::mat4(1.0f), local_scale_);
        // Going through the parent's accessor rebuilds dirty ancestors first. Although const, this
        // call writes the cached matrix and flag here and above.
        world_ = parent_ ? parent_->local_to_world() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::world_to_local() const {
    return glm::inverse(local_to_world());
}

glm::vec3 Transform::position() const {
    return glm::vec3(local_to_world()[3]);
}

void Transform::set_position(glm::vec3 position) {
    set_local_position(parent_ ? parent_->inverse_transform_point(position) : position);
}

glm::quat Transform::rotation() const {
    // Multiplies quaternions up the chain instead of taking the matrix apart, so scale cannot
    // distort the result.
    return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_rotation(const glm::quat& rotation) {
    // World is parent × local, so local is the parent's inverse × world: under a parent turned 90°
    // about y, a world turn of 120° about y is stored as 30°.
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::lossy_scale() const {
    return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::euler_angles() const {
    return math::euler_angles(rotation());
}

void Transform::set_euler_angles(glm::vec3 degrees) {
    set_rotation(math::from_euler(degrees));
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Transform::transform_point(glm::vec3 local_point) const {
    return glm::vec3(local_to_world() * glm::vec4(local_point, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(glm::vec3 world_point) const {
    return glm::vec3(world_to_local() * glm::vec4(world_point, 1.0f));
}

glm::vec3 Transform::transform_direction(glm::vec3 local_direction) const {
    // Only the rotation applies, so position and scale leave a direction's length alone.
    return rotation() * local_direction;
}

bool Transform::is_child_of(const Transform& ancestor) const {
    // The walk starts here, so a transform counts as a child of itself; set_parent relies on this
    // to refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Unlinks both ends but marks nothing dirty; set_parent does that once the new link is in place.
void Transform::detach_from_parent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::set_parent(Transform* parent, bool world_position_stays) {
    if (parent == parent_) return;
    if (parent && parent->is_child_of(*this)) {
        assert(!"set_parent: a transform cannot go below its own descendant");
        // Still refuses the cycle in builds where assert is compiled out; a cycle would make
        // mark_dirty recurse without end.
        return;
    }
    // The world pose must be read before the links change, since all three calls follow the old
    // parent chain.
    const glm::vec3 world_position = position();
    const glm::quat world_rotation = rotation();
    const glm::vec3 world_scale = lossy_scale();
    detach_from_parent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (world_position_stays) {
        // The fields are written directly, so the single mark_dirty below covers all of them.
        local_position_ =
            parent_ ? parent_->inverse_transform_point(world_position) : world_position;
        local_rotation_ = parent_
                              ? glm::normalize(glm::inverse(parent_->rotation()) * world_rotation)
                              : world_rotation;
        const glm::vec3 parent_scale = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes 3. Where the parent's scale is 0 no
        // local value could restore the world scale, so the old one stays.
        for (int axis = 0; axis < 3; ++axis)
            local_scale_[axis] = parent_scale[axis] != 0.0f ? world_scale[axis] / parent_scale[axis]
                                                            : local_scale_[axis];
    }
    mark_dirty();
    // Called last, when the owner can already see the new parent and pose.
    owner_->on_parent_changed();
}

Transform* Transform::find(const char* name) const {
    // Looks at direct children only, in sibling order, so the first of several with the same name
    // is returned.
    for (Transform* child : children_)
        if (child->owner_->name == name) return child;
    return nullptr;
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::set_sibling_index(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed before clamping, so the index counts places among the others: with four siblings, 3
    // is the last place and anything larger ends there too.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::set_as_last_sibling() {
    // Relies on set_sibling_index clamping this large number to the end of the list.
    set_sibling_index(1 << 30);
}
void Transform::set_as_first_sibling() {
    set_sibling_index(0);
}

}  // namespace platform
