/*
 * Refills both static effect pools with copies built in the waking object's own scene, whichever
 * scene is active.
 */
#include "core/pool_filler.h"

#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "platform/game_object.h"

void Pool_filler::awake() {
    platform::Scene& scene = game_object().scene();
    refill(Floor_trail::pool, floor_trail, floor_trail_count, scene);
    refill(Hit_effect::pool, hit_effect, hit_effect_count, scene);
}
