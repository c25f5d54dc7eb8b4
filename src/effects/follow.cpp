/*
 * Reapplies the stored offset every update, so moving this object by other means does not last.
 */
#include "effects/follow.h"

#include "platform/transform.h"

void Follow::on_enable() {
    if (target) difference = transform().position() - target->position();
}

void Follow::update() {
    if (target) transform().set_position(target->position() + difference);
}
