#include "effects/activation_connection.h"

#include "platform/game_object.h"

namespace {

/// Objects already on their way out (a scene being unloaded) are left alone.
void set_active_if_live(platform::Game_object* object, bool active) {
    if (object && !object->destroy_pending()) object->set_active(active);
}

}  // namespace

void Activation_connection::on_enable() {
    set_active_if_live(connected_object, true);
}

void Activation_connection::on_disable() {
    set_active_if_live(connected_object, false);
}
