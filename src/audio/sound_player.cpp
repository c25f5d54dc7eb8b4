/*
 * Plays one source with a varied pitch and lets two timers change it later. The public calls only
 * start timers and set flags; late_update turns fade progress into volume, stops a faded sound and
 * replays a repeating one. Awake comes first, since the fades scale by max_volume and set_pitch
 * starts from start_pitch.
 */
#include "audio/sound_player.h"

#include <algorithm>

#include "core/objects.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/random.h"

void Sound_player::awake() {
    if (!audio) audio = game_object().get<platform::Audio_source>();
    if (!second_sound)
        second_sound = Objects::child_by_name<platform::Audio_source>(*this, "second_sound");
    if (!audio) return;
    if (max_volume < 0.0f) max_volume = audio->volume;
    start_pitch = audio->pitch;
}

void Sound_player::on_enable() {
    if (audio && audio->play_on_enable) set_pitch();
}

void Sound_player::set_pitch() {
    if (!audio) return;
    // With start_pitch 1 and pitch_variance 0.12 the result lies between 0.94 and 1.06.
    audio->pitch =
        start_pitch - pitch_variance * 0.5f + platform::Random::range(0.0f, pitch_variance);
}

void Sound_player::play() {
    if (!audio) return;
    set_pitch();
    audio->play();
    if (repeat) repeat_timer.start(repeat_time);
}

void Sound_player::start_fade(int frames) {
    if (fade_timer.elapsed()) {
        fade_timer.start(frames);
        fade_in = false;
    } else {
        fade_out_after_in = true;
    }
}

void Sound_player::start_fade_in(int frames) {
    if (audio) audio->play();
    fade_timer.start(frames);
    fade_in = true;
}

void Sound_player::reset_volume() {
    if (audio) audio->volume = max_volume;
}

void Sound_player::queue_second() {
    if (!second_sound) return;
    if (!audio || !audio->is_playing()) {
        second_sound->play();
        return;
    }
    // With second_delay 0.5 and the main sound at 0.2 seconds, 0.3 remain; a negative remainder
    // becomes 0.
    second_sound->play_delayed(std::max(static_cast<double>(second_delay) - audio->time(), 0.0));
}

void Sound_player::late_update() {
    if (!audio) return;
    const bool running = fade_timer.start_time >= 0 && !fade_timer.elapsed();
    if (fade_in) {
        if (running) {
            audio->volume = fade_timer.normalized_time() * max_volume;
        } else if (fade_timer.elapsed_this_frame()) {
            audio->volume = max_volume;
            // The timer has just elapsed, so start_fade begins the fade-out at once, with the
            // fade-in's length.
            if (fade_out_after_in) start_fade(fade_timer.frames());
            fade_out_after_in = false;
        }
    } else {
        if (running) {
            audio->volume = (1.0f - fade_timer.normalized_time()) * max_volume;
        } else if (fade_timer.elapsed_this_frame()) {
            audio->stop();
            // A repeat timer left running would start the faded sound again.
            repeat_timer.stop();
        }
    }
    if (repeat_timer.elapsed_this_frame()) {
        audio->stop();
        play();
        repeat_timer.start(repeat_time);
    }
}
