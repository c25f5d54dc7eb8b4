/*
 * Polls the label's pop-out and hands the object to the pool on its end.
 */
#include "effects/minus_half.h"

#include "effects/pop_in_out.h"

Pool<Minus_half> Minus_half::pool;

void Minus_half::update() {
    if (pop && pop->pop_out.just_finished()) pool.deactivate(this);
}
