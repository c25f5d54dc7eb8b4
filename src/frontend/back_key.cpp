/*
 * Turns the escape key into a fade to the target scene.
 */
#include "frontend/back_key.h"

#include "frontend/fader.h"
#include "platform/input.h"

void Back_key::update() {
    // Leaving is tested first, so a fade under way keeps its scene name.
    if (!fader || fader->leaving() || !platform::Input::key_down(platform::Key::escape)) return;
    fader->new_scene_name = target;
    fader->fade_out(true, false);
}
