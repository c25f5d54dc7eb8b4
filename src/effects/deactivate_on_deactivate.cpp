#include "effects/deactivate_on_deactivate.h"

#include "platform/game_object.h"

void Deactivate_on_deactivate::on_disable() {
    // An object already on its way out (a scene being unloaded) is left alone.
    if (game_object && !game_object->destroy_pending()) game_object->set_active(false);
}
