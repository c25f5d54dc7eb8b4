/*
 * Polls the label's pop-out; its end pools the object unless keep is set.
 */
#include "effects/plus_one.h"

#include "effects/pop_in_out.h"

Pool<Plus_one> Plus_one::pool;

void Plus_one::update() {
    if (pop && pop->pop_out.just_finished() && !keep) pool.deactivate(this);
}
