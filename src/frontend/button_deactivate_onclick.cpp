/*
 * Polls the click flag of the button beside it and deactivates their shared object.
 */
#include "frontend/button_deactivate_onclick.h"

#include "frontend/button_data.h"
#include "platform/game_object.h"

void Button_deactivate_onclick::awake() {
    data = game_object().get<Button_data>();
}

void Button_deactivate_onclick::update() {
    if (data && data->click) game_object().set_active(false);
}
