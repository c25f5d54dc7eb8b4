#pragma once

#include "platform/audio_system.h"
#include "platform/synth.h"

/// The game's synthesised sounds, made once at start-up.

/// A soft ball bounce: a short falling sine with a puff of filtered noise.
platform::Synth::Recipe ball_thump_recipe();
/// A racket hit: a bright, slightly wobbling pluck.
platform::Synth::Recipe racket_twang_recipe();
/// A short rising arpeggio for rewards.
platform::Synth::Recipe reward_arpeggio_recipe();

/// Renders every sound into the engine's clip library, named "ball_thump",
/// "racket_twang" and "reward_arpeggio".
void make_sounds(platform::Audio_system& audio);
