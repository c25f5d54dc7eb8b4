/*
 * Looks up the shared object's Button_state once in awake, then polls its click flag every update.
 */
#include "frontend/deactivate_on_click.h"

#include "frontend/button_state.h"
#include "platform/game_object.h"

void Deactivate_on_click::awake() {
    data = game_object().get<Button_state>();
}

void Deactivate_on_click::update() {
    if (data && data->click) game_object().set_active(false);
}
