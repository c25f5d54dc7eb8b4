/*
 * Turns pointer state into a pressed look and two sounds. update reads the Button_state and passes
 * the result to display, which places the symbol relative to the rest position that
 * store_start_pos saved earlier.
 */
#include "frontend/press_button.h"

#include "audio/sound_player.h"
#include "frontend/button_state.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/transform.h"

void Press_button::awake() {
    if (!button) button = game_object().get<Button_state>();
    store_start_pos();
}

void Press_button::store_start_pos() {
    // Guards against a later call saving the sunken position as the rest position.
    if (start_pos_stored || !symbol) return;
    start_pos = symbol->rect.anchored_position;
    start_pos_stored = true;
}

void Press_button::display(bool down) {
    is_down = down;
    if (image) image->override_sprite = down ? down_sprite : nullptr;
    if (symbol_image) symbol_image->override_sprite = down ? down_symbol_sprite : nullptr;
    // Computed from start_pos, not from the current position, so calling this every frame does not
    // sink the symbol further: rest y 20 with offset 150 always gives -130.
    if (symbol)
        symbol->rect.anchored_position =
            down ? start_pos - glm::vec2(0.0f, symbol_offset) : start_pos;
}

void Press_button::update() {
    if (!button) return;
    if (toggle_mode) {
        if (!button->down) return;
        // is_down still holds the old state here, so the sound must be chosen before display flips
        // it.
        if (is_down)
            play_release();
        else
            play_press();
        display(!is_down);
        return;
    }
    display(button->is_down);
    if (button->down) play_press();
    if (button->click) play_release();
}

void Press_button::play_press() const {
    if (sound && sound->audio) sound->audio->play();
}

void Press_button::play_release() const {
    if (sound) sound->queue_second();
}
