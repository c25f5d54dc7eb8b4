/*
 * Fills the racket list, passes its ids to the record loading, then applies the player's settings
 * and adds the music scene, in that order and once per process.
 */
#include "content/startup.h"

#include <vector>

#include "content/music_scene.h"
#include "core/global_settings.h"
#include "platform/engine.h"
#include "progression/records.h"
#include "progression/player_settings.h"
#include "progression/racket_choice.h"
#include "progression/racket_item.h"

void Startup::awake() {
    run_once();
}

void Startup::run_once() {
    // Without a live Global_settings the flag stays false, so a later call can still do the work.
    if (done || !Global_settings::instance) return;
    done = true;
    Global_settings& settings = *Global_settings::instance;
    Racket_choice::fill_records(settings.rackets);
    std::vector<int> ids;
    for (const Racket_item* racket : settings.rackets)
        ids.push_back(racket->id);
    Records::load_all(ids, [&settings] { Racket_choice::apply_selected(settings.rackets); });
    Player_settings::apply_at_start();
    platform::Engine::get().scenes().load_scene_additive(music_scene_name);
}
