/*
 * Describes the game's sounds as synthesiser recipes and registers them as named clips. A recipe
 * is a list of layers, each with a wave, a pitch path, an envelope and a gain; melodies are laid
 * out by Synth::sequence, which appends a layer per note and returns the time at which the line
 * ends. begin_sounds makes a batch, adds the clips through add_sounds and starts the batch, and
 * the caller must later call finish on it. make_sounds does both in one call. Noise layers mostly
 * carry fixed seeds, and nothing here draws a random number, so a recipe comes out the same each
 * time.
 */
#include "content/sounds.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

using platform::Synth;

// A sine dropping from 190 to 70 Hz with a short puff of noise on top. Both layers start at 0, so
// they are heard as one hit.
Synth::Recipe ball_thump_recipe() {
    Synth::Recipe recipe;
    Synth::Layer body;
    body.wave = Synth::Wave::sine;
    body.frequency = 190.0f;
    body.end_frequency = 70.0f;
    // The glide outlasts the 0.06 s hold, so the pitch is still falling as the release begins.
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
    recipe.volume = 0.33f;  // soft: it sounds on every bounce, hundreds of times a match
    return recipe;
}

// Three layers from the same instant: a square body, a triangle ring and a click of noise.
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

    // Copying the body keeps its envelope and vibrato, so the two move together. Doubling both
    // ends of the glide, 392 to 784 and 370 to 740 Hz, keeps the octave throughout.
    Synth::Layer ring = string;  // an octave up, softer, for the shine
    ring.wave = Synth::Wave::triangle;
    ring.frequency *= 2.0f;
    ring.end_frequency *= 2.0f;
    // Takes off the low-pass filter copied from the body, which would dull the ring.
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
    recipe.volume = 0.63f;
    return recipe;
}

namespace {

/// A racket hit: a body tone gliding down (the frame), an optional ring above it (the
/// strings) and a burst of filtered noise (the ball meeting the racket).
struct Hit_voice {
    // The recipes below fill this struct by position. Most fields are floats, so a field moved or
    // inserted would shift the values after it without a compile error.
    Synth::Wave wave;
    float frequency;
    float end_frequency;
    float length;   // seconds the body is held
    float release;  // seconds it dies away
    float ring;     // gain of the ring an octave and a fifth up; 0 for none
    float noise_lowpass;
    float noise_gain;
    float vibrato_depth;
    std::uint32_t seed;
};

// Shared builder of the racket sounds. It fixes the filter, the envelope's shape and the overall
// volume, so that the rackets differ in pitch, length and colour but stay alike in loudness.
Synth::Recipe racket_hit(const Hit_voice& v) {
    Synth::Recipe recipe;
    Synth::Layer body;
    body.wave = v.wave;
    body.duty = 0.35f;
    body.frequency = v.frequency;
    body.end_frequency = v.end_frequency;
    body.duration = v.length;
    // The decay is 80 % of the hold, so it ends before the release starts. For the shortest body,
    // 0.015 s, attack and decay take 0.001 + 0.012 = 0.013 s. The fourth value is the release.
    body.envelope = {0.001f, v.length * 0.8f, 0.3f, v.release};
    body.vibrato_rate = 16.0f;
    body.vibrato_depth = v.vibrato_depth;
    body.lowpass = 3200.0f;
    body.gain = 0.55f;
    recipe.layers.push_back(body);

    // A ring of 0 adds no layer at all, rather than a silent one that would still have to be
    // rendered.
    if (v.ring > 0.0f) {
        Synth::Layer ring = body;
        ring.wave = Synth::Wave::sine;
        // Three times the frequency is an octave and a fifth up. Both ends are scaled, so the ring
        // glides in parallel with the body.
        ring.frequency *= 3.0f;
        ring.end_frequency *= 3.0f;
        ring.lowpass = 0.0f;
        ring.gain = v.ring;
        recipe.layers.push_back(ring);
    }

    Synth::Layer knock;
    knock.wave = Synth::Wave::noise;
    knock.lowpass = v.noise_lowpass;
    knock.duration = 0.008f;
    knock.envelope = {0.0005f, 0.006f, 0.0f, 0.008f};
    knock.gain = v.noise_gain;
    knock.seed = v.seed;
    recipe.layers.push_back(knock);
    recipe.volume = 0.63f;  // under the music: the match about as loud as the menu
    return recipe;
}

}  // namespace

// A plain sine falling from 620 to 420 Hz, with neither ring nor vibrato.
Synth::Recipe racket_pock_recipe() {
    return racket_hit(
        {Synth::Wave::sine, 620.0f, 420.0f, 0.025f, 0.05f, 0.0f, 2500.0f, 0.5f, 0.0f, 41});
}

// The shortest body of the set, high and bright: its ring starts at 3 x 1250 = 3750 Hz.
Synth::Recipe racket_clack_recipe() {
    return racket_hit(
        {Synth::Wave::triangle, 1250.0f, 900.0f, 0.015f, 0.04f, 0.15f, 7000.0f, 0.7f, 0.0f, 42});
}

// The pitch rises by a fifth, 220 to 330 Hz, over the longest hold of the set, with the strongest
// vibrato.
Synth::Recipe racket_boing_recipe() {
    return racket_hit(
        {Synth::Wave::sine, 220.0f, 330.0f, 0.12f, 0.14f, 0.2f, 1500.0f, 0.3f, 0.8f, 43});
}

// Falls a whole octave, 180 to 90 Hz, under the loudest noise burst of the set.
Synth::Recipe racket_thwack_recipe() {
    return racket_hit(
        {Synth::Wave::square, 180.0f, 90.0f, 0.04f, 0.07f, 0.0f, 3500.0f, 0.8f, 0.0f, 44});
}

// Rises by a fifth, 880 to 1320 Hz, on a saw, whose many overtones make it cut through.
Synth::Recipe racket_zing_recipe() {
    return racket_hit(
        {Synth::Wave::saw, 880.0f, 1320.0f, 0.06f, 0.12f, 0.25f, 8000.0f, 0.3f, 0.2f, 45});
}

Synth::Recipe racket_plonk_recipe() {
    // The frying pan: a low, dull clang with a metal ring.
    return racket_hit(
        {Synth::Wave::triangle, 300.0f, 280.0f, 0.05f, 0.25f, 0.35f, 1800.0f, 0.5f, 0.1f, 46});
}

// Climbs an octave, 520 to 1040 Hz, within a few hundredths of a second; the noise is the least
// filtered of the set.
Synth::Recipe racket_whip_recipe() {
    return racket_hit(
        {Synth::Wave::square, 520.0f, 1040.0f, 0.03f, 0.06f, 0.1f, 9000.0f, 0.45f, 0.0f, 47});
}

// At 400 bpm a beat lasts 0.15 s, so the four notes, 3 beats in all, take 0.45 s. The last begins
// at 0.225 s and is held for 80 % of its 1.5 beats, 0.18 s.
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
    // Same tempo, start and hold as the lead; with any of them changed the two lines would drift
    // apart.
    Synth::sequence(recipe, shimmer, 400.0f, upper, 0.0f, 0.8f);
    return recipe;
}

// The pitch falls, 520 to 280 Hz, where button_release_recipe rises, so press and release sound
// like a pair.
Synth::Recipe button_press_recipe() {
    Synth::Recipe recipe;
    Synth::Layer body;
    body.wave = Synth::Wave::sine;
    body.frequency = 520.0f;
    body.end_frequency = 280.0f;
    body.glide_time = 0.04f;
    body.duration = 0.03f;
    body.envelope = {0.001f, 0.025f, 0.2f, 0.03f};
    recipe.layers.push_back(body);

    Synth::Layer click;  // the edge of the press
    click.wave = Synth::Wave::noise;
    click.lowpass = 2500.0f;
    click.gain = 0.35f;
    click.duration = 0.006f;
    click.envelope = {0.0005f, 0.005f, 0.0f, 0.004f};
    click.seed = 21;
    recipe.layers.push_back(click);
    recipe.volume = 0.7f;
    return recipe;
}

// Counterpart of button_press_recipe: higher, shorter, quieter and gliding upwards.
Synth::Recipe button_release_recipe() {
    Synth::Recipe recipe;
    Synth::Layer body;
    body.wave = Synth::Wave::sine;
    body.frequency = 760.0f;
    body.end_frequency = 980.0f;
    body.glide_time = 0.03f;
    body.duration = 0.025f;
    body.envelope = {0.001f, 0.02f, 0.2f, 0.03f};
    recipe.layers.push_back(body);

    Synth::Layer click;
    click.wave = Synth::Wave::noise;
    click.lowpass = 4000.0f;
    click.gain = 0.2f;
    click.duration = 0.004f;
    click.envelope = {0.0005f, 0.003f, 0.0f, 0.003f};
    click.seed = 22;
    recipe.layers.push_back(click);
    recipe.volume = 0.55f;
    return recipe;
}

namespace {

/// A small bell: a sine with a quiet, slightly detuned partial above it, dying away.
Synth::Recipe bell(float frequency, float length, float volume) {
    Synth::Recipe recipe;
    Synth::Layer tone;
    tone.wave = Synth::Wave::sine;
    tone.frequency = frequency;
    tone.duration = 0.01f;
    // Attack and decay fill the 0.01 s hold exactly, and a sustain of 1 means no drop in level.
    // The audible length therefore comes from the release alone.
    tone.envelope = {0.002f, 0.008f, 1.0f, length};
    recipe.layers.push_back(tone);

    Synth::Layer partial = tone;
    partial.frequency = frequency * 2.76f;  // the inharmonic ring of a small bell
    partial.gain = 0.25f;
    // High partials of a struck bell die sooner than its main tone: with a length of 0.3 s this
    // one is gone after 0.12 s.
    partial.envelope.release = length * 0.4f;
    recipe.layers.push_back(partial);

    Synth::Layer strike = tone;  // the hammer: a brief, brighter octave
    strike.wave = Synth::Wave::triangle;
    strike.frequency = frequency * 2.0f;
    strike.gain = 0.3f;
    // Sustain 0 lets the strike die in its decay, about 0.01 s, so it marks the start without
    // colouring the ring.
    strike.envelope = {0.001f, 0.01f, 0.0f, 0.03f};
    recipe.layers.push_back(strike);
    recipe.volume = volume;
    return recipe;
}

}  // namespace

Synth::Recipe pling1_recipe() {
    return bell(Synth::note_frequency(84.0f), 0.3f, 0.55f);  // C6
}

// Seven semitones, a fifth, above pling1 and slightly longer, so the two work as a rising pair.
Synth::Recipe pling2_recipe() {
    return bell(Synth::note_frequency(91.0f), 0.35f, 0.55f);  // G6
}

// Two very short layers: the noise is over after 0.004 + 0.006 = 0.01 s, the knock after 0.018 s.
Synth::Recipe clock_tick_recipe() {
    Synth::Recipe recipe;
    Synth::Layer tick;
    tick.wave = Synth::Wave::noise;
    tick.lowpass = 6000.0f;
    tick.duration = 0.004f;
    tick.envelope = {0.0003f, 0.003f, 0.0f, 0.006f};
    tick.seed = 31;
    recipe.layers.push_back(tick);

    Synth::Layer knock;  // the wooden case
    knock.wave = Synth::Wave::sine;
    knock.frequency = 1800.0f;
    knock.end_frequency = 1400.0f;
    knock.duration = 0.006f;
    knock.envelope = {0.0005f, 0.005f, 0.0f, 0.012f};
    knock.gain = 0.6f;
    recipe.layers.push_back(knock);
    recipe.volume = 0.6f;
    return recipe;
}

Synth::Recipe bar_fill_loop_recipe() {
    Synth::Recipe recipe;
    Synth::Layer blip;
    blip.wave = Synth::Wave::square;
    blip.duty = 0.25f;
    blip.lowpass = 3500.0f;
    blip.gain = 0.5f;
    blip.envelope = {0.002f, 0.03f, 0.3f, 0.03f};
    // A ratio of 1.06 is about one semitone. It is taken from the layer's own starting frequency,
    // so a change of that frequency has to come before this line.
    blip.end_frequency = blip.frequency * 1.06f;  // each blip bends up a little
    // Up a major pentatonic and back: 8 sixteenths at 150 bpm, 0.8 s per loop.
    const std::vector<Synth::Note> notes = {{72, 0.25f}, {74, 0.25f}, {76, 0.25f}, {79, 0.25f},
                                            {81, 0.25f}, {79, 0.25f}, {76, 0.25f}, {74, 0.25f}};
    // The loop's length is the end of the sequence, not of the last audible sound: eight notes of
    // 0.1 s give 0.8 s. This keeps the beat even where the loop joins.
    recipe.length = Synth::sequence(recipe, blip, 150.0f, notes, 0.0f, 0.6f);
    recipe.wrap_tail = true;  // the last blip's tail runs into the first: no gap when looping
    recipe.volume = 1.0f;
    return recipe;
}

// Three events in a row: the creak is held until 0.25 s, the thump lands at 0.27 s while the creak
// fades, and the sparkle starts at 0.3 s. A change to one time means moving the others.
Synth::Recipe chest_open_recipe() {
    Synth::Recipe recipe;
    Synth::Layer creak;  // the lid's hinge
    creak.wave = Synth::Wave::saw;
    creak.frequency = 140.0f;
    creak.end_frequency = 320.0f;
    creak.glide_time = 0.25f;
    creak.vibrato_rate = 30.0f;
    creak.vibrato_depth = 0.8f;
    creak.lowpass = 1200.0f;
    creak.duration = 0.25f;
    creak.envelope = {0.03f, 0.1f, 0.6f, 0.05f};
    creak.gain = 0.3f;
    recipe.layers.push_back(creak);

    Synth::Layer thump;  // the lid falling open
    thump.wave = Synth::Wave::sine;
    thump.start = 0.27f;
    thump.frequency = 150.0f;
    thump.end_frequency = 60.0f;
    thump.glide_time = 0.1f;
    thump.duration = 0.05f;
    thump.envelope = {0.002f, 0.05f, 0.3f, 0.08f};
    thump.gain = 0.7f;
    recipe.layers.push_back(thump);

    Synth::Layer sparkle;  // what is inside
    sparkle.wave = Synth::Wave::triangle;
    sparkle.gain = 0.3f;
    sparkle.envelope = {0.002f, 0.04f, 0.4f, 0.15f};
    const std::vector<Synth::Note> notes = {{84, 0.5f}, {88, 0.5f}, {91, 0.5f}, {96, 1.5f}};
    // At 480 bpm a beat is 0.125 s, so the 3 beats of notes run from 0.3 s to 0.675 s.
    Synth::sequence(recipe, sparkle, 480.0f, notes, 0.3f, 0.7f);
    recipe.volume = 0.75f;
    return recipe;
}

Synth::Recipe good_recipe() {
    Synth::Recipe recipe;
    Synth::Layer lead;
    lead.wave = Synth::Wave::square;
    lead.duty = 0.3f;
    lead.lowpass = 3500.0f;
    lead.gain = 0.35f;
    lead.envelope = {0.004f, 0.05f, 0.6f, 0.12f};
    lead.vibrato_rate = 6.0f;
    lead.vibrato_depth = 0.15f;
    // G5 as a quick pickup, then a held C6.
    const std::vector<Synth::Note> notes = {{79, 0.5f}, {84, 2.0f}};
    // At 360 bpm the pickup takes 1/12 s and the long note's slot is 1/3 s, of which 85 % is held.
    Synth::sequence(recipe, lead, 360.0f, notes, 0.0f, 0.85f);

    Synth::Layer under = lead;  // a triangle a sixth below fills out the chord
    under.wave = Synth::Wave::triangle;
    under.lowpass = 0.0f;
    under.gain = 0.3f;
    // The rhythm must match the lead's. E5 stays put under both notes: three semitones below the
    // G5, then eight below the C6.
    Synth::sequence(recipe, under, 360.0f, {{76, 0.5f}, {76, 2.0f}}, 0.0f, 0.85f);
    recipe.volume = 0.8f;
    return recipe;
}

Synth::Recipe gold_sparkle_recipe() {
    Synth::Recipe recipe;
    const std::array<float, 3> pitches = {100.0f, 107.0f, 112.0f};  // E7, B7, E8
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        Synth::Layer sparkle;
        sparkle.wave = Synth::Wave::sine;
        // The bells enter 0.045 s apart but end in reverse order, because the release shrinks
        // faster than the start moves: the first dies at 0.46 s, the last at 0.09 + 0.01 + 0.25 =
        // 0.35 s. They fade as one chord instead of trailing off singly.
        sparkle.start = 0.045f * static_cast<float>(i);
        sparkle.frequency = Synth::note_frequency(pitches[i]);
        sparkle.duration = 0.01f;
        sparkle.envelope = {0.001f, 0.009f, 1.0f, 0.45f - 0.1f * static_cast<float>(i)};
        sparkle.gain = 0.5f - 0.1f * static_cast<float>(i);
        sparkle.vibrato_rate = 9.0f;
        sparkle.vibrato_depth = 0.05f;
        recipe.layers.push_back(sparkle);
    }
    Synth::Layer shine;  // a breath of bright noise under the first bell
    shine.wave = Synth::Wave::noise;
    shine.lowpass = 9000.0f;
    shine.duration = 0.01f;
    shine.envelope = {0.002f, 0.01f, 0.3f, 0.1f};
    shine.gain = 0.08f;
    shine.seed = 41;
    recipe.layers.push_back(shine);
    recipe.volume = 0.6f;
    return recipe;
}

namespace {

// Shared by appear and disappear: a wobbling tone that glides between two frequencies, upwards or
// downwards depending on which is larger.
Synth::Recipe sweep(float from, float to) {
    Synth::Recipe recipe;
    Synth::Layer tone;
    tone.wave = Synth::Wave::triangle;
    tone.frequency = from;
    tone.end_frequency = to;
    // Slightly longer than the 0.2 s hold, so the pitch is still moving when the fade begins and
    // does not settle on a final note.
    tone.glide_time = 0.22f;
    tone.vibrato_rate = 18.0f;
    tone.vibrato_depth = 0.3f;
    tone.duration = 0.2f;
    tone.envelope = {0.01f, 0.1f, 0.6f, 0.06f};
    recipe.layers.push_back(tone);

    Synth::Layer air = tone;  // a breathy layer that follows the sweep
    air.wave = Synth::Wave::square;
    air.duty = 0.15f;
    air.lowpass = 2000.0f;
    air.gain = 0.15f;
    recipe.layers.push_back(air);
    recipe.volume = 0.6f;
    return recipe;
}

}  // namespace

// 300 to 1200 Hz is two octaves up; disappear_recipe comes back down from the same top note to a
// little below the start.
Synth::Recipe appear_recipe() {
    return sweep(300.0f, 1200.0f);
}

Synth::Recipe disappear_recipe() {
    return sweep(1200.0f, 260.0f);
}

Synth::Recipe game_over_recipe() {
    Synth::Recipe recipe;
    Synth::Layer horn;
    horn.wave = Synth::Wave::square;
    horn.duty = 0.4f;
    horn.lowpass = 1600.0f;
    horn.gain = 0.4f;
    horn.envelope = {0.02f, 0.1f, 0.7f, 0.12f};
    // A ratio of 0.97 is about half a semitone down.
    horn.end_frequency = horn.frequency * 0.97f;  // each note sags a little: wah
    horn.glide_time = 0.3f;
    // G4, F#4, F4 and a long, wobbling E4.
    const std::vector<Synth::Note> notes = {{67, 1.0f}, {66, 1.0f}, {65, 1.0f}};
    // Three one-beat notes at 120 bpm end at 1.5 s, and that returned time is where the last note
    // starts. The last note is built by hand because it has its own vibrato, release and pitch
    // path.
    const float end = Synth::sequence(recipe, horn, 120.0f, notes, 0.0f, 0.85f);
    Synth::Layer last = horn;
    last.start = end;
    last.frequency = Synth::note_frequency(64.0f);
    // Drops the sag copied from the horn, so the long note keeps its pitch and only wobbles.
    last.end_frequency = 0.0f;
    last.duration = 1.3f;
    last.vibrato_rate = 5.0f;
    last.vibrato_depth = 0.45f;
    last.envelope.release = 0.35f;
    recipe.layers.push_back(last);

    Synth::Layer bass = horn;  // the same line two octaves down, soft
    bass.wave = Synth::Wave::triangle;
    bass.lowpass = 0.0f;
    bass.gain = 0.35f;
    // The last bass note is given 2.6 beats, 1.3 s at this tempo, to match the duration of the
    // horn's last note.
    Synth::sequence(recipe, bass, 120.0f, {{43, 1.0f}, {42, 1.0f}, {41, 1.0f}, {40, 2.6f}}, 0.0f,
                    0.85f);
    recipe.volume = 0.75f;
    return recipe;
}

namespace {

// The music: 24 bars of 4/4 at 144 bpm in C major, sections A B A. Each bar holds two
// chords of two beats.

constexpr float music_tempo = 144.0f;
// 24 bars of 4 beats at 144 bpm last 96 x 60 / 144 = 40 s. The three sections of music_recipe take
// 8 bars each and must fill this number exactly.
constexpr int music_bars = 24;
constexpr float beats_per_bar = 4.0f;

// Decides the third and the top note of a chord in chord_tones.
enum class Quality { major, minor, seventh };

struct Chord {
    int root;  // MIDI note of the root in octave 3 (C3 = 48)
    Quality quality;
};

constexpr Chord C{48, Quality::major};
constexpr Chord Dm{50, Quality::minor};
constexpr Chord Em{52, Quality::minor};
constexpr Chord F{53, Quality::major};
constexpr Chord G{55, Quality::major};
constexpr Chord G7{55, Quality::seventh};
constexpr Chord Am{57, Quality::minor};

// Two chords per bar, 8 bars per section.
constexpr std::array<Chord, 16> section_a = {C, C, Am, Am, F, F, G, G, C, C, Am, Am, F, G, C, C};
// Like section_a it has 16 entries of two beats, 32 beats in all, the same as its melody. It ends
// on G7, which pulls back to the C that opens section A.
constexpr std::array<Chord, 16> section_b = {F,  F,  G, G, Em, Em, Am, Am,
                                             Dm, Dm, G, G, C,  C,  G7, G7};

// Returns the root, third, fifth and top note, rising. The top is the octave, except in a seventh
// chord, where the minor seventh takes its place: Am gives 57, 60, 64, 69 and G7 gives 55, 59, 62,
// 65.
std::array<int, 4> chord_tones(const Chord& chord) {
    const int third = chord.quality == Quality::minor ? 3 : 4;
    const int top = chord.quality == Quality::seventh ? 10 : 12;
    return {chord.root, chord.root + third, chord.root + 7, chord.root + top};
}

// The line over section_a, one bar per row. Each row must add up to 4 beats and the whole to 32,
// which add_lead asserts. The two pickup notes at the end lead into section B and, when the music
// loops, back into the opening.
const std::vector<Synth::Note>& melody_a() {
    static const std::vector<Synth::Note> notes = {
        {76, 0.5f}, {79, 0.5f},          {84, 1.0f}, {83, 0.5f}, {79, 0.5f}, {76, 1.0f},  // C
        {81, 1.0f}, {79, 0.5f},          {76, 0.5f}, {72, 1.0f}, {76, 1.0f},              // Am
        {77, 0.5f}, {81, 0.5f},          {84, 1.0f}, {81, 0.5f}, {77, 0.5f}, {81, 1.0f},  // F
        {79, 1.5f}, {77, 0.5f},          {76, 0.5f}, {74, 0.5f}, {71, 1.0f},              // G
        {76, 0.5f}, {79, 0.5f},          {84, 1.0f}, {83, 0.5f}, {79, 0.5f}, {76, 1.0f},  // C
        {81, 0.5f}, {83, 0.5f},          {84, 1.0f}, {83, 0.5f}, {81, 0.5f}, {76, 1.0f},  // Am
        {77, 0.5f}, {81, 0.5f},          {79, 1.0f}, {74, 0.5f}, {77, 0.5f}, {83, 1.0f},  // F G
        {84, 2.0f}, {Synth::rest, 1.0f}, {67, 0.5f}, {71, 0.5f},  // C, pickup
    };
    return notes;
}

// The line over section_b, again 32 beats long. It is built on the first call and returned by
// reference, so callers that want to change the notes must copy them.
const std::vector<Synth::Note>& melody_b() {
    static const std::vector<Synth::Note> notes = {
        {81, 1.0f}, {81, 0.5f}, {79, 0.5f}, {77, 1.0f}, {72, 1.0f},              // F
        {83, 1.0f}, {83, 0.5f}, {81, 0.5f}, {79, 1.0f}, {74, 1.0f},              // G
        {79, 0.5f}, {76, 0.5f}, {71, 0.5f}, {76, 0.5f}, {79, 1.0f}, {83, 1.0f},  // Em
        {84, 1.5f}, {83, 0.5f}, {81, 1.0f}, {76, 1.0f},                          // Am
        {77, 0.5f}, {81, 0.5f}, {86, 1.0f}, {84, 0.5f}, {81, 0.5f}, {77, 1.0f},  // Dm
        {79, 0.5f}, {83, 0.5f}, {86, 1.0f}, {83, 0.5f}, {79, 0.5f}, {74, 1.0f},  // G
        {76, 1.0f}, {79, 1.0f}, {84, 1.0f}, {88, 1.0f},                          // C
        {86, 1.0f}, {83, 0.5f}, {79, 0.5f}, {77, 1.0f}, {74, 1.0f},              // G7
    };
    return notes;
}

// Adds one 32-beat section of melody from start, in seconds. With doubled set, a quieter triangle
// plays the same line an octave higher.
void add_lead(Synth::Recipe& recipe, const std::vector<Synth::Note>& notes, float start,
              bool doubled) {
    Synth::Layer lead;
    lead.wave = Synth::Wave::square;
    lead.duty = 0.25f;
    lead.lowpass = 3200.0f;
    lead.gain = 0.2f;
    lead.envelope = {0.005f, 0.08f, 0.6f, 0.06f};
    lead.vibrato_rate = 5.5f;
    lead.vibrato_depth = 0.12f;
    // The recipe may already hold other sections. Remembering the count lets the vibrato loop
    // below touch only the layers added by this call.
    const std::size_t first = recipe.layers.size();
    [[maybe_unused]] const float end =
        Synth::sequence(recipe, lead, music_tempo, notes, start, 0.85f);
    // A melody of the wrong length would slide against the chords and drums, which are placed by
    // the clock. The check vanishes in builds with NDEBUG, hence maybe_unused on end.
    assert(std::abs(end - start - Synth::beats_to_seconds(32.0f, music_tempo)) < 1e-3f);
    // Vibrato only on held notes, as a singer would; it is also the costly part to render.
    const float held = Synth::beats_to_seconds(1.5f, music_tempo) * 0.85f - 1e-4f;
    // A note of 1.5 beats is held for 0.625 x 0.85 = 0.531 s and keeps its vibrato; one of 1 beat,
    // 0.354 s, loses it. The small 1e-4 taken off the limit keeps rounding from excluding notes of
    // exactly 1.5 beats.
    for (std::size_t i = first; i < recipe.layers.size(); ++i)
        if (recipe.layers[i].duration < held) recipe.layers[i].vibrato_depth = 0.0f;
    if (!doubled) return;
    Synth::Layer shine = lead;  // a triangle an octave up, for the later sections
    shine.wave = Synth::Wave::triangle;
    shine.lowpass = 0.0f;
    shine.vibrato_depth = 0.0f;
    shine.gain = 0.1f;
    std::vector<Synth::Note> upper = notes;
    // A rest is a special pitch value; adding 12 to it would turn the silence into a note.
    for (Synth::Note& note : upper)
        if (note.pitch != Synth::rest) note.pitch += 12;
    Synth::sequence(recipe, shine, music_tempo, upper, start, 0.85f);
}

// Adds two bass layers and an arpeggio for one section. Each chord gives 2 beats to the bass (1 +
// 0.5 + 0.5) and 2 to the arpeggio (4 x 0.5), so the lines stay together over the 16 chords.
void add_accompaniment(Synth::Recipe& recipe, const std::array<Chord, 16>& chords, float start) {
    // The bass: a round triangle, thinned below its lowest notes so it does not swamp the
    // mix, under a saw whose overtones carry the line where a phone's speaker plays.
    Synth::Layer bass;
    bass.wave = Synth::Wave::triangle;
    bass.gain = 0.24f;
    bass.highpass = 70.0f;
    bass.envelope = {0.004f, 0.12f, 0.6f, 0.05f};
    Synth::Layer bass_edge = bass;
    bass_edge.wave = Synth::Wave::saw;
    bass_edge.highpass = 150.0f;
    bass_edge.lowpass = 1400.0f;
    bass_edge.gain = 0.12f;
    Synth::Layer arp;
    arp.wave = Synth::Wave::triangle;
    arp.gain = 0.11f;
    arp.envelope = {0.003f, 0.1f, 0.25f, 0.06f};

    std::vector<Synth::Note> bass_line;
    std::vector<Synth::Note> arp_line;
    for (const Chord& chord : chords) {
        const std::array<int, 4> tones = chord_tones(chord);
        // Oom-pah: root, fifth, octave.
        const int root = chord.root - 12;
        // For C, root 48, the bass plays 36, 43 and 48, and the arpeggio 60, 64, 67 and 72. The
        // fifth fits the chords used here, since chord_tones puts it 7 semitones up for all three
        // qualities.
        bass_line.push_back({root, 1.0f});
        bass_line.push_back({root + 7, 0.5f});
        bass_line.push_back({root + 12, 0.5f});
        // Up and back through the chord in eighths, an octave above the chord's root.
        arp_line.push_back({tones[0] + 12, 0.5f});
        arp_line.push_back({tones[1] + 12, 0.5f});
        arp_line.push_back({tones[2] + 12, 0.5f});
        arp_line.push_back({tones[3] + 12, 0.5f});
    }
    Synth::sequence(recipe, bass, music_tempo, bass_line, start, 0.7f);
    // The saw plays the same notes with the same timing as the triangle, so the ear takes the two
    // for one instrument.
    Synth::sequence(recipe, bass_edge, music_tempo, bass_line, start, 0.7f);
    Synth::sequence(recipe, arp, music_tempo, arp_line, start, 0.6f);
}

// Covers the whole loop rather than one section: a kick or snare on each beat and a hi-hat between
// beats.
void add_drums(Synth::Recipe& recipe, float loop_seconds) {
    const float beat = Synth::beats_to_seconds(1.0f, music_tempo);
    Synth::Layer kick;
    kick.wave = Synth::Wave::sine;
    kick.frequency = 160.0f;
    kick.end_frequency = 45.0f;
    kick.glide_time = 0.08f;
    kick.duration = 0.06f;
    kick.envelope = {0.001f, 0.06f, 0.3f, 0.05f};
    kick.gain = 0.3f;
    kick.highpass = 50.0f;
    Synth::Layer beater;  // the kick's attack, which small speakers play
    beater.wave = Synth::Wave::noise;
    beater.lowpass = 3000.0f;
    beater.duration = 0.004f;
    beater.envelope = {0.0005f, 0.004f, 0.0f, 0.01f};
    beater.gain = 0.12f;
    Synth::Layer snare;
    snare.wave = Synth::Wave::noise;
    snare.lowpass = 5000.0f;
    snare.duration = 0.04f;
    snare.envelope = {0.001f, 0.04f, 0.2f, 0.06f};
    snare.gain = 0.16f;
    Synth::Layer hat;
    hat.wave = Synth::Wave::noise;
    hat.duration = 0.008f;
    hat.envelope = {0.0005f, 0.008f, 0.0f, 0.02f};
    hat.gain = 0.05f;

    // Rounded, not truncated: the division may come out just under a whole number, and a cast
    // alone would then lose the last beat. 40 s at 144 bpm gives 96.
    const int beats = static_cast<int>(std::lround(loop_seconds / beat));
    for (int b = 0; b < beats; ++b) {
        const float at = static_cast<float>(b) * beat;
        // Beats count from 0, so in each bar of four the kick falls on the first and third and the
        // snare on the second and fourth. This holds because a bar has an even number of beats.
        Synth::Layer hit = b % 2 == 0 ? kick : snare;
        hit.start = at;
        // A new seed per beat varies the noise, so the snare does not repeat the identical burst.
        // The bases 100, 5000 and 9000 lie far enough apart that 96 beats never share a seed
        // between the drums.
        hit.seed = 100u + static_cast<std::uint32_t>(b);
        recipe.layers.push_back(hit);
        if (b % 2 == 0) {
            Synth::Layer attack = beater;
            attack.start = at;
            attack.seed = 9000u + static_cast<std::uint32_t>(b);
            recipe.layers.push_back(attack);
        }
        Synth::Layer tick = hat;  // off-beat hi-hat
        // Half a beat later, about 0.21 s. The last hi-hat falls at beat 95.5, or 39.8 s, still
        // inside the loop.
        tick.start = at + beat * 0.5f;
        tick.seed = 5000u + static_cast<std::uint32_t>(b);
        recipe.layers.push_back(tick);
    }
}

}  // namespace

// Puts the sections A, B and A end to end. A section is 32 beats or 13.33 s, and three of them
// make the 40 s set as the loop's length.
Synth::Recipe music_recipe() {
    Synth::Recipe recipe;
    const float section = Synth::beats_to_seconds(8.0f * beats_per_bar, music_tempo);
    recipe.length = Synth::beats_to_seconds(music_bars * beats_per_bar, music_tempo);
    recipe.wrap_tail = true;  // the last notes' tails sound over the first: a seamless loop
    // The first A has the plain lead; B and the second A add the octave above, so the piece grows
    // before it loops back.
    add_lead(recipe, melody_a(), 0.0f, false);
    add_lead(recipe, melody_b(), section, true);
    add_lead(recipe, melody_a(), 2.0f * section, true);
    add_accompaniment(recipe, section_a, 0.0f);
    add_accompaniment(recipe, section_b, section);
    add_accompaniment(recipe, section_a, 2.0f * section);
    add_drums(recipe, recipe.length);
    recipe.volume = 1.2f;
    return recipe;
}

// ----- Wall hits (the ball's strikes).

Synth::Recipe wall_hit_recipe(int level) {
    // A rising major arpeggio: C, E, G, then the high C of the losing hit.
    static constexpr float pitches[4] = {261.63f, 329.63f, 392.0f, 523.25f};
    // Levels outside 0 to 3 are clamped to keep the index within pitches: -1 plays as 0 and 7 as
    // 3.
    const int l = level < 0 ? 0 : (level > 3 ? 3 : level);
    Synth::Recipe recipe;
    Synth::Layer knock;  // the ball on the wall's wood
    knock.wave = Synth::Wave::triangle;
    // Starts a fifth above the target and drops onto it within 0.02 s, which gives the knock its
    // bite: level 0 goes from 392 to 262 Hz.
    knock.frequency = pitches[l] * 1.5f;
    knock.end_frequency = pitches[l];
    knock.glide_time = 0.02f;
    knock.duration = 0.07f + 0.02f * static_cast<float>(l);
    knock.envelope = {0.002f, 0.06f, 0.3f, 0.08f};
    recipe.layers.push_back(knock);

    Synth::Layer ring;  // a brighter edge that grows with the strikes
    ring.wave = Synth::Wave::square;
    ring.duty = 0.25f;
    ring.frequency = pitches[l] * 2.0f;
    // The ring's gain climbs from 0.15 at level 0 to 0.45 at level 3, and its hold from 0.05 to
    // 0.11 s.
    ring.gain = 0.15f + 0.1f * static_cast<float>(l);
    ring.duration = 0.05f + 0.02f * static_cast<float>(l);
    ring.envelope = {0.002f, 0.04f, 0.2f, 0.06f};
    ring.lowpass = 3000.0f;
    recipe.layers.push_back(ring);

    Synth::Layer thud;
    thud.wave = Synth::Wave::noise;
    thud.lowpass = 1200.0f;
    thud.gain = 0.4f;
    thud.duration = 0.015f;
    thud.envelope = {0.001f, 0.012f, 0.0f, 0.01f};
    thud.seed = 11 + static_cast<std::uint32_t>(l);
    recipe.layers.push_back(thud);
    recipe.volume = 0.53f;
    return recipe;
}

namespace {

// Builds each recipe and hands its clip to the audio system under a name. Other code asks for the
// sounds by these names, as the settings window does for button_press, so a renamed entry must be
// renamed there too.
void add_sounds(platform::Audio_system& audio) {
    const struct {
        const char* name;
        Synth::Recipe (*recipe)();
    } sounds[] = {
        {"ball_thump", ball_thump_recipe},
        {"racket_twang", racket_twang_recipe},
        {"racket_pock", racket_pock_recipe},
        {"racket_clack", racket_clack_recipe},
        {"racket_boing", racket_boing_recipe},
        {"racket_thwack", racket_thwack_recipe},
        {"racket_zing", racket_zing_recipe},
        {"racket_plonk", racket_plonk_recipe},
        {"racket_whip", racket_whip_recipe},
        {"reward_arpeggio", reward_arpeggio_recipe},
        {"button_press", button_press_recipe},
        {"button_release", button_release_recipe},
        {"pling1", pling1_recipe},
        {"pling2", pling2_recipe},
        {"clock_tick", clock_tick_recipe},
        {"bar_fill_loop", bar_fill_loop_recipe},
        {"chest_open", chest_open_recipe},
        {"good", good_recipe},
        {"gold_bling", gold_sparkle_recipe},
        {"appear", appear_recipe},
        {"disappear", disappear_recipe},
        {"game_over", game_over_recipe},
        {"music", music_recipe},
    };
    for (const auto& sound : sounds)
        audio.add_clip(Synth::make_clip(sound.name, sound.recipe()));
    // The four levels share one function that takes an argument, so they do not fit the table of
    // plain function pointers. wall_hit_names must have an entry for each level.
    for (int level = 0; level < 4; ++level)
        audio.add_clip(Synth::make_clip(wall_hit_names[level], wall_hit_recipe(level)));
    add_match_sounds(audio);
}

}  // namespace

// Starts the work and returns without calling finish, so the caller can load other things
// meanwhile. The caller owns the batch and must keep it until finish has been called.
std::unique_ptr<platform::Sound_batch> begin_sounds(platform::Audio_system& audio,
                                                    const platform::Asset_cache& cache) {
    // The batch is made before the clips are added and started only after the last one. Keep this
    // order.
    auto batch = std::make_unique<platform::Sound_batch>(cache);
    add_sounds(audio);
    batch->start();
    return batch;
}

// For callers with nothing to do in the meantime. The temporary batch lives until the end of the
// statement, so it outlasts finish.
void make_sounds(platform::Audio_system& audio, const platform::Asset_cache& cache) {
    begin_sounds(audio, cache)->finish(audio);
}
