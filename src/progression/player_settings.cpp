/*
 * Carries the settings records over to the audio system, the window and the pads. Values flow from
 * record to engine, except in window_switched, which writes a switch made at the window back to
 * its record. The engine-facing calls do nothing before an engine exists.
 */
#include "progression/player_settings.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "progression/records.h"

float Player_settings::gain(int percent) {
    // 50 percent gives 0.5 squared, a gain of 0.25; 150 is clamped to 100 and gives 1.
    const float fraction = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    return fraction * fraction;
}

void Player_settings::apply_volumes() {
    if (!platform::Engine::exists()) return;
    platform::Audio_system& audio = platform::Engine::get().audio();
    audio.sound_volume = gain(Records::sound_volume.value);
    audio.music_volume = gain(Records::music_volume.value);
}

void Player_settings::apply_fullscreen() {
    if (!has_window_modes || !platform::Engine::exists()) return;
    platform::Engine::get().request_fullscreen(Records::fullscreen.value > 0);
}

void Player_settings::apply_at_start() {
    apply_volumes();
    if (Records::fullscreen.value > 0) apply_fullscreen();
    if (platform::Engine::exists())
        platform::Engine::get().on_fullscreen_switched = &Player_settings::window_switched;
}

void Player_settings::window_switched(bool fullscreen) {
    // Storing a value the record already holds changes nothing, so a switch that came from the
    // record itself does no harm.
    Records::fullscreen.store(fullscreen ? 1 : 0);
}

void Player_settings::rumble(float strength, int milliseconds) {
    if (Records::rumble.value > 0) platform::Input::request_rumble(strength, milliseconds);
}
