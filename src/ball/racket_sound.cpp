/*
 * Gives a pooled copy's audio source the chosen racket's clip on waking, plays it at each enabling
 * and frees the copy when playback stops.
 */
#include "ball/racket_sound.h"

#include "progression/match_choice.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "progression/racket_item.h"

void Racket_sound::load() {
    if (!source) return;
    const Racket_item* racket = Match_choice::racket_in_use.racket;
    if (!racket || !racket->audio) return;
    source->clip = racket->audio;
    if (!racket->audio->loaded()) racket->audio->load_data();
}

void Racket_sound::awake() {
    if (!source) source = game_object().get<platform::Audio_source>();
    load();
}

void Racket_sound::on_enable() {
    if (source) source->play();
}

void Racket_sound::late_update() {
    // A copy without a source is returned at its first late update.
    if (!source || !source->is_playing()) pool.deactivate(this);
}
