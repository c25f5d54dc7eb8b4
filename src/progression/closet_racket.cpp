/*
 * Derives a tile's state from whether its mark objects are active; a null mark reads as false.
 */
#include "progression/closet_racket.h"

#include "platform/game_object.h"

bool Closet_racket::is_selected() const {
    return select && select->active_self();
}

bool Closet_racket::is_locked() const {
    return lock_mark && lock_mark->active_self();
}
