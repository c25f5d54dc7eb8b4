/*
 * Ties the two pop hooks to the sequence's start and to its first segment's end.
 */
#include "frontend/plus_one_animation.h"

void Plus_one_animation::awake() {
    animation.start_callback = [this] {
        if (pop.do_pop_in) pop.do_pop_in();
    };
    animation.next_keyframe({}, [this] {
        if (pop.do_pop_out) pop.do_pop_out();
    });
}
