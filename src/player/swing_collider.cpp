/*
 * Opens the swing's hit area for a moment in keyboard mode: on_enable switches it on and starts
 * the timer, and late_update or stop switches it off.
 */
#include "player/swing_collider.h"

#include "core/global_settings.h"
#include "platform/circle_collider.h"

namespace {
// Without global settings, touch mode is assumed.
bool touch_mode() {
    return !Global_settings::instance || Global_settings::instance->is_mobile;
}
}  // namespace

void Swing_collider::on_enable() {
    if (!collider) return;
    if (touch_mode()) {
        collider->set_enabled(false);
        return;
    }
    collider->set_enabled(true);
    timer.start();
}

void Swing_collider::late_update() {
    if (collider && timer.elapsed_this_frame()) collider->set_enabled(false);
}

void Swing_collider::stop() {
    timer.stop();
    if (collider) collider->set_enabled(false);
}
