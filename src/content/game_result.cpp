// The match's result screen parts that the HUD does not make: the chest progress window
// (content/chest_window.h) with its burst, the highscore show's bursts, and the match
// controller's sounds.

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/chest_window.h"
#include "content/effects_scene.h"
#include "content/game_parts.h"
#include "content/sounds.h"
#include "effects/connect_transform.h"
#include "effects/hit_effect.h"
#include "match/match.h"
#include "progression/chest_progress_window.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace {

using platform::Game_object;

/// Centre of the windows in the world: a little above the arena's centre.
constexpr float window_world_y = 0.6f;

void build_chest_window(Game_build& b) {
    const Chest_window_parts parts =
        build_chest_window(b.scene, b.basics.ui->game_object(), b.hud.button_sound);
    b.match.chest_window = parts.window;

    // A new chest bursts over the window's chest.
    Hit_effect& chest_burst = build_hit_effect(b.scene, false);
    chest_burst.game_object().name = "chest_effect";
    Game_object& chest_point = b.scene.create("chest_point");
    chest_point.transform().set_position(parts.chest_point);
    chest_burst.game_object().add<Connect_transform>().connection = &chest_point.transform();
    b.match.chest_effect = &chest_burst;
}

}  // namespace

void build_game_result(Game_build& b) {
    platform::Scene& scene = b.scene;
    Match& match = b.match;
    build_chest_window(b);

    // The highscore show bursts beside the end window's score.
    match.highscore_effects.clear();
    for (float side : {-1.0f, 1.0f}) {
        Hit_effect& burst = build_hit_effect(scene, false);
        burst.transform().set_position({side * 2.6f, window_world_y + 1.05f, 0.0f});
        match.highscore_effects.push_back(&burst);
    }

    Sound_player& music = game_sound(scene, "game_over_music", "game_over", 0.7f);
    music.pitch_variance = 0.0f;
    match.game_over_music = &music;
    match.pling1 = &game_sound(scene, "pling1", "pling1", 0.6f);
    match.pling2 = &game_sound(scene, "pling2", "pling2", 0.6f);
    match.chest_window->chest_sound = match.pling1;
    match.chest_window->counter_sound = match.pling2;
    match.chest_window->chest_effect = match.chest_effect;
    match.appear = &game_sound(scene, "appear", "appear", 0.5f);
    match.disappear = &game_sound(scene, "disappear", "disappear", 0.5f);
    match.reward_sound = &game_sound(scene, "reward_sound", "reward_arpeggio", 0.6f);
    match.wall_hit_sounds.clear();
    for (const char* name : wall_hit_names) {
        auto& source = scene.create(name).add<platform::Audio_source>();
        source.clip = platform::Engine::get().audio().find_clip(name);
        source.volume = 0.7f;
        source.positional = true;  // the match puts it where the ball hits the wall
        match.wall_hit_sounds.push_back(&source);
    }
}
