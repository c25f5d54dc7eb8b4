/*
 * Poses a sparkle's scale and z rotation over two mirrored segments.
 */
#include "frontend/sparkle.h"

#include "core/curves.h"
#include "platform/transform.h"

void Sparkle::awake() {
    animation.next_keyframe([this](float t) {
        // Growth slows toward full size: at t = 0.5 the factor is 0.75, giving scale 0.825. The
        // second segment's t * t passes the same scale at its midpoint.
        set_pose(Curves::remap_from_01((2.0f - t) * t, 0.3f, 1.0f),
                 Curves::remap_from_01(t, 45.0f, 45.0f + angle * 0.5f));
    });
    animation.next_keyframe(
        [this](float t) {
            set_pose(Curves::remap_from_01(t * t, 1.0f, 0.3f),
                     Curves::remap_from_01(t, 45.0f + angle * 0.5f, 45.0f + angle));
        },
        [this] { transform().set_local_scale(glm::vec3(0.0f)); });
}

void Sparkle::set_pose(float scale, float z_degrees) {
    transform().set_local_scale(glm::vec3(scale));
    const glm::vec3 angles = transform().euler_angles();
    transform().set_euler_angles({angles.x, angles.y, z_degrees});
}
