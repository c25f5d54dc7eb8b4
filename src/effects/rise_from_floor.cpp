/*
 * Scales the object by its middle's local height.
 */
#include "effects/rise_from_floor.h"

#include "core/easing.h"
#include "platform/math.h"
#include "platform/transform.h"

void Rise_from_floor::late_update() {
    if (!middle) return;
    // At −0.24 this gives 0.5, which the circular ease-out turns into about 0.87.
    const float c = platform::math::clamp01((middle->local_position().y + 0.48f) / 0.48f);
    transform().set_local_scale(glm::vec3(Easing::Circular::Out(c)));
}
