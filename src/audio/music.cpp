/*
 * Keeps one background-music object alive across scenes and matches it to the saved music switch.
 * Nothing here polls that switch, so a change is heard only once update_music is called.
 */
#include "audio/music.h"

#include "audio/sound_player.h"
#include "core/singleton.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "progression/records.h"

Music* Music::instance = nullptr;

void Music::awake() {
    instance = Singleton::check(this, instance);
    if (instance != this) return;
    if (!audio) audio = game_object().get<Sound_player>();
    game_object().manager().dont_destroy_on_load(game_object());
}

// The comparison keeps a duplicate's destruction from clearing the pointer to the surviving
// player.
void Music::on_destroy() {
    if (instance == this) instance = nullptr;
}

void Music::update_music() {
    if (!audio || !audio->audio) return;
    if (Records::play_music.value <= 0) {
        audio->audio->stop();
        return;
    }
    audio->audio->volume = audio->max_volume;
    audio->play();
}
