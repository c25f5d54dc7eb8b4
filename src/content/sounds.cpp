#include "content/sounds.h"

using platform::Synth;

Synth::Recipe ball_thump_recipe() {
    Synth::Recipe recipe;
    Synth::Layer body;
    body.wave = Synth::Wave::sine;
    body.frequency = 190.0f;
    body.end_frequency = 70.0f;
    body.glide_time = 0.09f;
    body.duration = 0.06f;
    body.envelope = {0.002f, 0.05f, 0.25f, 0.06f};
    recipe.layers.push_back(body);

    Synth::Layer puff;  // the scuff of the ball on the floor
    puff.wave = Synth::Wave::noise;
    puff.lowpass = 900.0f;
    puff.gain = 0.5f;
    puff.duration = 0.015f;
    puff.envelope = {0.001f, 0.012f, 0.0f, 0.01f};
    puff.seed = 7;
    recipe.layers.push_back(puff);
    recipe.volume = 0.8f;
    return recipe;
}

Synth::Recipe racket_twang_recipe() {
    Synth::Recipe recipe;
    Synth::Layer string;
    string.wave = Synth::Wave::square;
    string.duty = 0.3f;
    string.frequency = 392.0f;
    string.end_frequency = 370.0f;
    string.vibrato_rate = 14.0f;
    string.vibrato_depth = 0.35f;
    string.lowpass = 2600.0f;
    string.duration = 0.09f;
    string.envelope = {0.002f, 0.08f, 0.3f, 0.12f};
    string.gain = 0.5f;
    recipe.layers.push_back(string);

    Synth::Layer ring = string;  // an octave up, softer, for the shine
    ring.wave = Synth::Wave::triangle;
    ring.frequency *= 2.0f;
    ring.end_frequency *= 2.0f;
    ring.lowpass = 0.0f;
    ring.gain = 0.3f;
    recipe.layers.push_back(ring);

    Synth::Layer knock;  // the ball meeting the strings
    knock.wave = Synth::Wave::noise;
    knock.lowpass = 3000.0f;
    knock.duration = 0.008f;
    knock.envelope = {0.0005f, 0.006f, 0.0f, 0.006f};
    knock.gain = 0.4f;
    knock.seed = 11;
    recipe.layers.push_back(knock);
    recipe.volume = 0.8f;
    return recipe;
}

Synth::Recipe reward_arpeggio_recipe() {
    Synth::Recipe recipe;
    Synth::Layer lead;
    lead.wave = Synth::Wave::square;
    lead.duty = 0.25f;
    lead.lowpass = 4000.0f;
    lead.envelope = {0.004f, 0.06f, 0.5f, 0.08f};
    lead.gain = 0.35f;
    // C major climbing to the octave, the last note held.
    const std::vector<Synth::Note> notes = {{72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 1.5f}};
    Synth::sequence(recipe, lead, 400.0f, notes, 0.0f, 0.8f);

    Synth::Layer shimmer = lead;  // a triangle an octave up doubles the line
    shimmer.wave = Synth::Wave::triangle;
    shimmer.lowpass = 0.0f;
    shimmer.gain = 0.2f;
    std::vector<Synth::Note> upper = notes;
    for (Synth::Note& note : upper)
        note.pitch += 12;
    Synth::sequence(recipe, shimmer, 400.0f, upper, 0.0f, 0.8f);
    return recipe;
}

void make_sounds(platform::Audio_system& audio) {
    audio.add_clip(Synth::make_clip("ball_thump", ball_thump_recipe()));
    audio.add_clip(Synth::make_clip("racket_twang", racket_twang_recipe()));
    audio.add_clip(Synth::make_clip("reward_arpeggio", reward_arpeggio_recipe()));
}
