/*
 * Cycles puffs through the shared pool: spawn takes one out and late_update hands it back, at once
 * if it has no sheet.
 */
#include "effects/floor_trail.h"

#include "effects/flip_book.h"
#include "platform/sprite_renderer.h"

Floor_trail* Floor_trail::spawn(glm::vec3 position, bool flip) {
    Floor_trail* puff = pool.activate_with_position(position);
    if (puff && puff->sheet && puff->sheet->renderer) puff->sheet->renderer->flip_x = flip;
    return puff;
}

void Floor_trail::late_update() {
    if (!sheet || sheet->animation.finished()) pool.deactivate(this);
}
