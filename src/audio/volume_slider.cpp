/*
 * Writes the squared slider value on every update, so 0.5 gives 0.25 and other volume changes are
 * overwritten.
 */
#include "audio/volume_slider.h"

#include "platform/audio_source.h"
#include "platform/game_object.h"

void Volume_slider::on_enable() {
    apply();
}

void Volume_slider::update() {
    apply();
}

void Volume_slider::apply() {
    if (!audio) audio = game_object().get<platform::Audio_source>();
    if (audio) audio->volume = volume * volume;
}
