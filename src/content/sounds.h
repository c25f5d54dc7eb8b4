#pragma once

#include <memory>

#include "platform/asset_cache.h"
#include "platform/audio_system.h"
#include "platform/sound_batch.h"
#include "platform/synth.h"

/// The game's synthesised sounds, made once at start-up. Each recipe below is the clip of
/// the same name (without "_recipe") that make_sounds puts in the library.

/// A soft ball bounce: a short falling sine with a puff of filtered noise.
platform::Synth::Recipe ball_thump_recipe();
/// A racket hit: a bright, slightly wobbling pluck.
platform::Synth::Recipe racket_twang_recipe();
/// The other rackets' hits, one each: a soft wooden pock, a dry high clack, a springy
/// rising boing, a heavy low thwack, a bright rising zing, the frying pan's dull plonk and
/// a snappy whip.
platform::Synth::Recipe racket_pock_recipe();
platform::Synth::Recipe racket_clack_recipe();
platform::Synth::Recipe racket_boing_recipe();
platform::Synth::Recipe racket_thwack_recipe();
platform::Synth::Recipe racket_zing_recipe();
platform::Synth::Recipe racket_plonk_recipe();
platform::Synth::Recipe racket_whip_recipe();
/// A short rising arpeggio for rewards.
platform::Synth::Recipe reward_arpeggio_recipe();

/// A button going down: a short, low wooden tock.
platform::Synth::Recipe button_press_recipe();
/// A button coming up: a lighter, higher tick.
platform::Synth::Recipe button_release_recipe();
/// Two small bells, the second a fifth above the first (counters, dots).
platform::Synth::Recipe pling1_recipe();
platform::Synth::Recipe pling2_recipe();
/// A dry clock tick for countdowns.
platform::Synth::Recipe clock_tick_recipe();
/// A seamless loop of quick rising blips while a bar fills.
platform::Synth::Recipe bar_fill_loop_recipe();
/// A chest lid: a creaking rise, a thump and a sparkle.
platform::Synth::Recipe chest_open_recipe();
/// A short "ta-da" of praise.
platform::Synth::Recipe good_recipe();
/// Bright bells for gold.
platform::Synth::Recipe gold_sparkle_recipe();
/// A rising and a falling sweep for things popping in and out.
platform::Synth::Recipe appear_recipe();
platform::Synth::Recipe disappear_recipe();
/// A sad, funny descending tune with a wobbling last note.
platform::Synth::Recipe game_over_recipe();
/// The cheerful music track: 40 s at 144 beats per minute, a square lead over a triangle
/// bass, a chord arpeggio and light drums; loops without a seam.
platform::Synth::Recipe music_recipe();

/// The ball knocking on a wall, one per strike level 0..3: each higher and brighter than the
/// last, so the player hears the strikes mount; level 3 is the hit that loses the ball.
platform::Synth::Recipe wall_hit_recipe(int level);
/// The clip names of the four levels: "wall_hit_0" .. "wall_hit_3".
inline constexpr const char* wall_hit_names[4] = {"wall_hit_0", "wall_hit_1", "wall_hit_2",
                                                  "wall_hit_3"};

/// The match's figures: "footstep_0", "footstep_1", "player_punch", "player_scream",
/// "ghost_punch", "ghost_scream" and "ghost_pop" into audio (called by make_sounds).
void add_match_sounds(platform::Audio_system& audio);

/// Renders every sound into the engine's clip library, the match's figures' included: "ball_thump",
/// "racket_twang", "racket_pock", "racket_clack", "racket_boing", "racket_thwack", "racket_zing",
/// "racket_plonk", "racket_whip",
/// "reward_arpeggio", "button_press", "button_release", "pling1", "pling2", "clock_tick",
/// "bar_fill_loop", "chest_open", "good", "gold_bling", "appear", "disappear", "game_over",
/// "music" and the four wall hits "wall_hit_0" .. "wall_hit_3". The samples come from cache
/// when it holds these very recipes, else they are rendered (on worker threads) and stored
/// there; either way they are the same.
void make_sounds(platform::Audio_system& audio, const platform::Asset_cache& cache = {});
/// make_sounds in two halves, so other loading runs while the clips render: every clip is
/// in the library (unloaded) on return, and the batch's finish(audio) loads them.
std::unique_ptr<platform::Sound_batch> begin_sounds(platform::Audio_system& audio,
                                                    const platform::Asset_cache& cache);
