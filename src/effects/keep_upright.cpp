/*
 * Cancels the direct parent's z turn in local angles; turns further up the hierarchy still show.
 */
#include "effects/keep_upright.h"

#include "platform/transform.h"

void Keep_upright::apply() {
    platform::Transform& own = transform();
    const platform::Transform* parent = own.parent();
    if (!parent) return;
    const glm::vec3 angles = own.local_euler_angles();
    // A parent turned by 30 gives −30 here.
    own.set_local_euler_angles({angles.x, angles.y, -parent->local_euler_angles().z});
}

void Keep_upright::late_update() {
    apply();
}
