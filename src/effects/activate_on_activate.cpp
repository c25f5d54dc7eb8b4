/*
 * Passes activation on in one direction: disabling this object changes nothing.
 */
#include "effects/activate_on_activate.h"

#include "platform/game_object.h"

void Activate_on_activate::on_enable() {
    if (game_object) game_object->set_active(true);
}
