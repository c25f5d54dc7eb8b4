/*
 * The first two setters read the transform back and rewrite it with only the wanted components
 * changed; set_sprite_direction replaces the whole world rotation, so an earlier tilt is lost.
 */
#include "core/transforms.h"

#include "platform/math.h"

namespace Transforms {

void set_xy(platform::Transform& transform, glm::vec2 position) {
    transform.set_position({position.x, position.y, transform.position().z});
}

void set_z_angle(platform::Transform& transform, float z) {
    const glm::vec3 angles = transform.local_euler_angles();
    transform.set_local_euler_angles({angles.x, angles.y, z});
}

void set_sprite_direction(platform::Transform& transform, glm::vec2 direction) {
    transform.set_rotation(platform::math::look_rotation_up(direction));
}

}  // namespace Transforms
