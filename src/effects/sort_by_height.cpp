/*
 * Turns the anchor's height into sorting orders for a figure and its attached images.
 * collect_parts gathers the targets, and apply_order then rewrites their orders on each late
 * update, so images attached later need another collect.
 */
#include "effects/sort_by_height.h"

#include "effects/attached_image.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

int Sort_by_height::height_steps(float world_y) {
    // A float-to-int conversion truncates toward zero: −0.015 gives −1, not −2.
    return static_cast<int>(world_y * 100.0f);
}

void Sort_by_height::collect_parts() {
    // Cleared even without a parent, so no images of an earlier collection remain.
    eyes_and_rackets.clear();
    if (parent) parent->game_object().get_all_in_children<Attached_image>(eyes_and_rackets, true);
    renderer = game_object().get<platform::Sprite_renderer>();
    particles = game_object().get<platform::Particle_system>();
}

void Sort_by_height::apply_order() {
    if (!anchor) return;
    const int y = height_steps(anchor->position().y);
    if (renderer) renderer->sorting_order = order_add - y;
    if (particles) particles->sorting_order = order_add - y;
    for (Attached_image* b : eyes_and_rackets) {
        if (!b || !b->renderer) continue;
        // With y 125 and both offsets 0 the figure gets −125, an image behind it −128 and one in
        // front −122.
        const int place = b->behind ? b->sort_add - y - 3 : b->sort_add - y + 3;
        b->renderer->sorting_order = place + order_add;
        // Lets a fade of the figure carry over to the image.
        if (b->copy_alpha && renderer) b->renderer->color.w = renderer->color.w;
    }
}

void Sort_by_height::late_update() {
    apply_order();
}
