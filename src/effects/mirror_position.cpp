/*
 * Copies the target's world position only; without a target the object stays put.
 */
#include "effects/mirror_position.h"

#include "platform/transform.h"

void Mirror_position::late_update() {
    if (target) transform().set_position(target->position());
}
