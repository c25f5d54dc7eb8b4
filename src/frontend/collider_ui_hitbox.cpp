/*
 * Looks up the collider once on waking, then answers hit tests from the local point alone; the
 * screen point is ignored.
 */
#include "frontend/collider_ui_hitbox.h"

#include "platform/collider.h"
#include "platform/game_object.h"

void Collider_ui_hitbox::awake() {
    collider = game_object().get<platform::Collider>();
    if (collider) collider->set_trigger(true);
}

bool Collider_ui_hitbox::accepts_hit(glm::vec2, glm::vec2 local_point) const {
    return collider && collider->enabled() && collider->overlap_local_point(local_point);
}
