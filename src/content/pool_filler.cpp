/*
 * Ties seven static effect pools to one scene object: awake refills them from the prefabs,
 * on_destroy releases the same seven.
 */
#include "content/pool_filler.h"

#include "ball/ball_hit.h"
#include "ball/ball_sound.h"
#include "ball/racket_sound.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/minus_half.h"
#include "effects/plus_one.h"
#include "platform/game_object.h"

void Pool_filler::awake() {
    platform::Scene& scene = game_object().scene();
    // The starting count comes from the pooled class for the two sounds and Ball_hit, and from
    // Pool_filler for the other four.
    refill(Ball_sound::pool, ball_sound, Ball_sound::start_count, scene);
    refill(Racket_sound::pool, racket_sound, Racket_sound::start_count, scene);
    refill(Floor_trail::pool, floor_trail, floor_trail_count, scene);
    refill(Hit_effect::pool, hit_effect, hit_effect_count, scene);
    refill(Ball_hit::pool, ball_hit, Ball_hit::start_count, scene);
    refill(Plus_one::pool, plus_one, plus_one_count, scene);
    refill(Minus_half::pool, minus_half, minus_half_count, scene);
}

// Must name the same pools as awake: one refilled there but left out here would outlive its scene
// unreleased.
void Pool_filler::on_destroy() {
    Ball_sound::pool.release();
    Racket_sound::pool.release();
    Floor_trail::pool.release();
    Hit_effect::pool.release();
    Ball_hit::pool.release();
    Plus_one::pool.release();
    Minus_half::pool.release();
}
