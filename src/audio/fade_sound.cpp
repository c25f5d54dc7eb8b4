/*
 * Each fade call only restarts the timer and records the direction; late_update applies the change
 * once the timer has elapsed, so a newer fade replaces one that is still waiting.
 */
#include "audio/fade_sound.h"

#include "platform/audio_source.h"
#include "platform/game_object.h"

void Fade_sound::awake() {
    sound = game_object().get<platform::Audio_source>();
}

void Fade_sound::fade_in() {
    timer.start();
    fading_in = true;
    pending_ = true;
    if (sound) sound->play();
}

void Fade_sound::fade_out() {
    if (!sound || !sound->is_playing()) return;
    timer.start();
    fading_in = false;
    pending_ = true;
}

void Fade_sound::late_update() {
    if (!pending_ || !timer.elapsed() || !sound) return;
    pending_ = false;
    if (fading_in)
        sound->volume = 1.0f;
    else
        sound->stop();
}
