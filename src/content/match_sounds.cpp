// The match's own clips: what the player and the ghosts sound like.

#include "content/sounds.h"
#include "platform/audio_system.h"
#include "platform/synth.h"

namespace {

using platform::Synth;

/// A footstep: a short, dull scuff of noise with a low knock.
Synth::Recipe footstep(float pitch, std::uint32_t seed) {
    Synth::Recipe recipe;
    Synth::Layer scuff;
    scuff.wave = Synth::Wave::noise;
    scuff.lowpass = 700.0f * pitch;
    scuff.duration = 0.02f;
    scuff.envelope = {0.002f, 0.015f, 0.0f, 0.02f};
    scuff.seed = seed;
    recipe.layers.push_back(scuff);
    Synth::Layer knock;
    knock.frequency = 140.0f * pitch;
    knock.end_frequency = 80.0f * pitch;
    knock.duration = 0.03f;
    knock.envelope = {0.001f, 0.025f, 0.0f, 0.02f};
    knock.gain = 0.6f;
    recipe.layers.push_back(knock);
    recipe.volume = 0.45f;
    return recipe;
}

/// A punch: a thump falling fast, under a crack of bright noise.
Synth::Recipe punch(float pitch) {
    Synth::Recipe recipe;
    Synth::Layer thump;
    thump.frequency = 220.0f * pitch;
    thump.end_frequency = 55.0f * pitch;
    thump.glide_time = 0.12f;
    thump.duration = 0.1f;
    thump.envelope = {0.001f, 0.08f, 0.2f, 0.08f};
    recipe.layers.push_back(thump);
    Synth::Layer crack;
    crack.wave = Synth::Wave::noise;
    crack.lowpass = 4000.0f;
    crack.duration = 0.02f;
    crack.envelope = {0.0005f, 0.02f, 0.0f, 0.03f};
    crack.gain = 0.6f;
    crack.seed = 23;
    recipe.layers.push_back(crack);
    recipe.volume = 0.55f;
    return recipe;
}

/// A scream: a wobbly voice sliding down ("oooh"), high for the player, low for ghosts.
Synth::Recipe scream(float from, float to, float length) {
    Synth::Recipe recipe;
    Synth::Layer voice;
    voice.wave = Synth::Wave::triangle;
    voice.frequency = from;
    voice.end_frequency = to;
    voice.duration = length;
    voice.envelope = {0.03f, 0.1f, 0.7f, 0.15f};
    voice.vibrato_rate = 7.0f;
    voice.vibrato_depth = 0.6f;
    recipe.layers.push_back(voice);
    Synth::Layer buzz = voice;  // a little rasp on top
    buzz.wave = Synth::Wave::square;
    buzz.duty = 0.2f;
    buzz.lowpass = 1800.0f;
    buzz.gain = 0.25f;
    recipe.layers.push_back(buzz);
    recipe.volume = 0.4f;
    return recipe;
}

/// A ghost popping out of the floor: a quick rising blip.
Synth::Recipe ghost_pop() {
    Synth::Recipe recipe;
    Synth::Layer blip;
    blip.frequency = 380.0f;
    blip.end_frequency = 900.0f;
    blip.duration = 0.06f;
    blip.envelope = {0.002f, 0.05f, 0.3f, 0.05f};
    recipe.layers.push_back(blip);
    recipe.volume = 0.55f;
    return recipe;
}

}  // namespace

void add_match_sounds(platform::Audio_system& audio) {
    const struct {
        const char* name;
        Synth::Recipe recipe;
    } clips[] = {
        {"footstep_0", footstep(1.0f, 31)}, {"footstep_1", footstep(1.15f, 37)},
        {"player_punch", punch(1.0f)},      {"player_scream", scream(700.0f, 420.0f, 0.35f)},
        {"ghost_punch", punch(0.8f)},       {"ghost_scream", scream(420.0f, 160.0f, 0.6f)},
        {"ghost_pop", ghost_pop()},
    };
    for (const auto& clip : clips)
        audio.add_clip(Synth::make_clip(clip.name, clip.recipe));
}
