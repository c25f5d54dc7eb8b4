#pragma once

#include <glm/glm.hpp>

#include "platform/transform.h"

/// Setters for the parts of a transform the game changes alone: the floor position, the turn
/// about the view axis, a sprite's facing.
namespace Transforms {

/// World position = (position.x, position.y, current z).
void set_xy(platform::Transform& transform, glm::vec2 position);
/// Local euler angles = (current x, current y, z).
void set_z_angle(platform::Transform& transform, float z);
/// World rotation about the view axis only that turns the local up axis toward direction
/// (identity for a zero direction).
void set_sprite_direction(platform::Transform& transform, glm::vec2 direction);

}  // namespace Transforms
