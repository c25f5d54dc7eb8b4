#include "audio/music.h"

#include "audio/random_pitch.h"
#include "core/helper.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "progression/data.h"

Music* Music::ins = nullptr;

void Music::awake() {
    ins = Helper::singleton_check(this, ins);
    if (ins != this) return;
    if (!audio) audio = game_object().get<Random_pitch>();
    game_object().manager().dont_destroy_on_load(game_object());
}

void Music::on_destroy() {
    if (ins == this) ins = nullptr;
}

void Music::update_music() {
    if (!audio || !audio->audio) return;
    if (Data::play_music.value <= 0) {
        audio->audio->stop();
        return;
    }
    audio->audio->volume = audio->max_volume;
    audio->play();
}
