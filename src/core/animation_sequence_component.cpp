/*
 * Until start() has set started_, on_enable() does nothing, so the first activation starts the
 * sequence just once.
 */
#include "core/animation_sequence_component.h"

void Animation_sequence_component::start() {
    if (start_on_enable && !started_) animation.start();
    started_ = true;
}

void Animation_sequence_component::on_enable() {
    if (start_on_enable && started_) animation.start();
}

void Animation_sequence_component::late_update() {
    animation.update();
}
