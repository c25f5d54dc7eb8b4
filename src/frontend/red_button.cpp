/*
 * Drives a button's pressed look and sounds from its Button_data, either mirroring the pointer or
 * flipping on each press. awake finds the data and saves the symbol's rest position, which display
 * offsets from.
 */
#include "frontend/red_button.h"

#include "audio/random_pitch.h"
#include "frontend/button_data.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/transform.h"

void Red_button::awake() {
    if (!butt) butt = game_object().get<Button_data>();
    store_start_pos();
}

void Red_button::store_start_pos() {
    // Without a symbol nothing is marked as stored, so a later call can still save the position
    // once one is set.
    if (start_pos_stored || !symbol) return;
    start_pos = symbol->rect.anchored_position;
    start_pos_stored = true;
}

void Red_button::display(bool down) {
    is_down = down;
    // A null override on release drops the pressed picture.
    if (image) image->override_sprite = down ? down_sprite : nullptr;
    if (symbol_image) symbol_image->override_sprite = down ? down_symbol_sprite : nullptr;
    if (symbol)
        symbol->rect.anchored_position =
            down ? start_pos - glm::vec2(0.0f, symbol_offset) : start_pos;
}

void Red_button::update() {
    if (!butt) return;
    if (toggle_mode) {
        // A toggle reacts only to the press itself; holding or releasing the pointer changes
        // nothing.
        if (!butt->down) return;
        if (is_down)
            play_release();
        else
            play_press();
        display(!is_down);
        return;
    }
    display(butt->is_down);
    // Independent tests, so a press and a click reported in the same update trigger both sounds.
    if (butt->down) play_press();
    if (butt->click) play_release();
}

void Red_button::play_press() const {
    if (sound && sound->audio) sound->audio->play();
}

void Red_button::play_release() const {
    if (sound) sound->queue_second();
}
