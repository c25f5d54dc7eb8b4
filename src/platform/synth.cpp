/*
 * Renders recipes to mono samples by adding layers into one buffer. sequence turns notes into
 * layers, sample_count sets the buffer's size, and render clears it, runs render_layer for each
 * layer and applies volume and clamp last, so the sum may pass 1 in between. make_clip wraps
 * render in a callback that holds its own copy of the recipe, then either loads the clip at once
 * or hands the recipe to the collecting batch.
 */
#include "platform/synth.h"

#include "platform/sound_batch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr double two_pi = 6.283185307179586;
constexpr double rate = Audio_clip::frequency;

// Negative and non-finite values both become 0, so a bad time never turns into a huge unsigned
// sample count.
double non_negative(float value) {
    return std::isfinite(value) ? std::max(static_cast<double>(value), 0.0) : 0.0;
}

double layer_seconds(const Synth::Layer& layer) {
    return non_negative(layer.duration) + non_negative(layer.envelope.release);
}

std::size_t first_sample(const Synth::Layer& layer) {
    return static_cast<std::size_t>(std::llround(non_negative(layer.start) * rate));
}

std::size_t layer_samples(const Synth::Layer& layer) {
    return static_cast<std::size_t>(std::llround(layer_seconds(layer) * rate));
}

/// Envelope level at t seconds into a layer held for gate seconds.
double envelope_level(const Synth::Envelope& e, double gate, double t) {
    const double attack = non_negative(e.attack);
    const double decay = non_negative(e.decay);
    const double sustain = std::clamp(std::isfinite(e.sustain) ? e.sustain : 0.0f, 0.0f, 1.0f);
    // The level while the note is held rises from 0 to 1, falls to sustain and stays there. An
    // attack or decay of 0 never enters its branch, so neither division meets a zero.
    const auto held = [&](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * u / decay;
        return static_cast<double>(sustain);
    };
    if (t < gate) return held(t);
    // The release fades from the level reached at the gate, not from sustain, so a note shorter
    // than its attack does not jump: attack 0.1 with gate 0.05 starts the fade at 0.5.
    const double release = non_negative(e.release);
    const double faded = release > 0.0 ? (t - gate) / release : 1.0;
    return faded >= 1.0 ? 0.0 : held(gate) * (1.0 - faded);
}

/// A small generator of its own, so rendering never disturbs the game's random draws.
struct Noise {
    // A zero state would stay zero through every shift and xor, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    // One xorshift step; the 32-bit state is then scaled to between -1 and 1.
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
    std::uint32_t state;
};

double wave_value(const Synth::Layer& layer, double phase, Noise& noise) {
    // Every wave but the square starts at 0, so an instant attack does not click.
    switch (layer.wave) {
        case Synth::Wave::sine:
            return std::sin(two_pi * phase);
        case Synth::Wave::square: {
            // Centred on 0 whatever the duty: an uneven square's offset would otherwise thump
            // in and out with every note's envelope (and eat headroom).
            const double duty = std::isfinite(layer.duty)
                                    ? std::clamp(static_cast<double>(layer.duty), 0.0, 1.0)
                                    : 0.5;
            // With duty 0.25 the levels are 1.5 and -0.5, and 0.25 × 1.5 - 0.75 × 0.5 = 0.
            return (phase < duty ? 1.0 : -1.0) + (1.0 - 2.0 * duty);
        }
        case Synth::Wave::triangle: {
            // The shift puts phase 0 on a rising zero crossing: p = 0.75 gives 4 × 0.25 - 1 = 0,
            // and phase 0.25 gives the peak, 4 × 0.5 - 1 = 1.
            const double p = phase + 0.75;
            return 4.0 * std::abs(p - std::floor(p) - 0.5) - 1.0;
        }
        case Synth::Wave::saw: {
            // Half a period of shift moves the drop from 1 to -1 to mid-period, leaving 0 at phase
            // 0.
            const double p = phase + 0.5;
            return 2.0 * (p - std::floor(p)) - 1.0;
        }
        case Synth::Wave::noise:
            return noise.next();
    }
    return 0.0;
}

void render_layer(const Synth::Layer& layer, bool wrap, std::vector<float>& out) {
    const std::size_t count = out.size();
    // Leaving on an empty buffer also keeps the modulo below from dividing by 0.
    if (count == 0 || !std::isfinite(layer.gain) || layer.gain == 0.0f) return;
    const std::size_t first = first_sample(layer);
    const std::size_t samples = layer_samples(layer);
    const double gate = non_negative(layer.duration);
    const double f0 = non_negative(layer.frequency);
    const double f1 = layer.end_frequency > 0.0f ? non_negative(layer.end_frequency) : f0;
    const double glide_time =
        layer.glide_time > 0.0f ? non_negative(layer.glide_time) : layer_seconds(layer);
    // An exponential glide needs the ratio of two positive frequencies; with a 0 at either end the
    // glide is linear instead.
    const bool exponential = layer.glide == Synth::Glide::exponential && f0 > 0.0 && f1 > 0.0;
    const double vibrato_rate = non_negative(layer.vibrato_rate);
    const double vibrato_depth = std::isfinite(layer.vibrato_depth) ? layer.vibrato_depth : 0.0;
    // The one-pole coefficient nears 1 as the cut-off rises. At exactly 1 both stages copy their
    // input, which is how an unfiltered layer passes through the same code.
    const double smoothing =
        layer.lowpass > 0.0f ? 1.0 - std::exp(-two_pi * non_negative(layer.lowpass) / rate) : 1.0;
    const bool thinned = layer.highpass > 0.0f && std::isfinite(layer.highpass);
    const double follow =
        thinned ? 1.0 - std::exp(-two_pi * non_negative(layer.highpass) / rate) : 0.0;

    Noise noise(layer.seed);
    double phase = 0.0;
    double stage = 0.0;  // two one-pole stages: a gentle 12 dB per octave
    double filtered = 0.0;
    double low_1 = 0.0;  // the high-pass: each stage takes away what a one-pole low-pass keeps
    double low_2 = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
        // A sample past the end stops the layer or wraps to the start. The modulo lets a tail
        // longer than the clip go round several times, adding on each pass.
        std::size_t index = first + i;
        if (index >= count) {
            if (!wrap) break;
            index %= count;
        }
        // Time counts from the layer's own start, so wrapping disturbs neither envelope, glide nor
        // vibrato.
        const double t = static_cast<double>(i) / rate;
        double frequency = f0;
        if (f1 != f0) {
            const double x = glide_time > 0.0 ? std::min(t / glide_time, 1.0) : 1.0;
            // Exponential glides move by equal ratios: halfway from 440 to 880 is about 622, where
            // a linear one is at 660.
            frequency = exponential ? f0 * std::pow(f1 / f0, x) : f0 + (f1 - f0) * x;
        }
        if (vibrato_depth != 0.0 && vibrato_rate > 0.0)
            frequency *= std::exp2(vibrato_depth * std::sin(two_pi * vibrato_rate * t) / 12.0);

        double raw = wave_value(layer, phase, noise);
        if (thinned) {
            low_1 += follow * (raw - low_1);
            raw -= low_1;
            low_2 += follow * (raw - low_2);
            raw -= low_2;
        }
        stage += smoothing * (raw - stage);
        filtered += smoothing * (stage - filtered);
        out[index] +=
            static_cast<float>(layer.gain * envelope_level(layer.envelope, gate, t) * filtered);

        // Phase is accumulated rather than computed from t, so a changing frequency causes no jump
        // in the wave. Keeping it in [0, 1) is what the square's duty test relies on.
        phase += frequency / rate;
        phase -= std::floor(phase);
    }
}

}  // namespace

float Synth::note_frequency(float pitch) {
    // Twelve semitones double the frequency: pitch 81 gives 880 and pitch 57 gives 220.
    return 440.0f * std::exp2((pitch - 69.0f) / 12.0f);
}

float Synth::beats_to_seconds(float beats, float tempo) {
    return tempo > 0.0f ? beats * 60.0f / tempo : 0.0f;
}

float Synth::sequence(Recipe& recipe, const Layer& voice, float tempo,
                      const std::vector<Note>& notes, float start, float gate) {
    // A voice gliding from 400 to 200 has ratio 0.5, so its note at 440 glides to 220; a ratio of
    // 0 means no glide.
    const float ratio = voice.end_frequency > 0.0f && voice.frequency > 0.0f
                            ? voice.end_frequency / voice.frequency
                            : 0.0f;
    float at = start;
    std::uint32_t index = 0;
    for (const Note& note : notes) {
        const float seconds = beats_to_seconds(note.beats, tempo);
        if (note.pitch != rest) {
            Layer layer = voice;
            layer.start = at;
            // The gate shortens only the held time. The next note still starts a full note length
            // later, which leaves room for the release.
            layer.duration = seconds * gate;
            layer.frequency = note_frequency(static_cast<float>(note.pitch));
            layer.end_frequency = ratio > 0.0f ? layer.frequency * ratio : 0.0f;
            layer.gain = voice.gain * note.velocity;
            layer.seed = voice.seed + index;  // each noise hit of a drum line its own
            recipe.layers.push_back(layer);
        }
        at += seconds;
        // Rests count too, so turning a note into a rest leaves the seeds of later notes as they
        // were.
        ++index;
    }
    return at;
}

std::size_t Synth::sample_count(const Recipe& recipe) {
    if (recipe.length > 0.0f)
        return static_cast<std::size_t>(std::llround(non_negative(recipe.length) * rate));
    // The clip reaches as far as its latest-ending layer. The rounding helpers are those
    // render_layer uses, so no layer loses a sample at the end.
    std::size_t count = 0;
    for (const Layer& layer : recipe.layers)
        count = std::max(count, first_sample(layer) + layer_samples(layer));
    return count;
}

void Synth::render(const Recipe& recipe, std::vector<float>& samples) {
    // Layers only add to the buffer, so whatever it held before must be zeroed first.
    samples.assign(sample_count(recipe), 0.0f);
    const bool wrap = recipe.wrap_tail && recipe.length > 0.0f;
    for (const Layer& layer : recipe.layers)
        render_layer(layer, wrap, samples);
    const float volume = std::isfinite(recipe.volume) ? recipe.volume : 0.0f;
    for (float& s : samples)
        s = std::clamp(s * volume, -1.0f, 1.0f);
}

Audio_clip Synth::make_clip(std::string name, const Recipe& recipe) {
    Audio_clip clip(std::move(name), sample_count(recipe),
                    [recipe](std::vector<float>& samples) { render(recipe, samples); });
    // The name is read from the clip because the parameter was moved from above.
    if (Sound_batch* batch = Sound_batch::collecting())
        batch->note(clip.name, recipe);
    else
        clip.load_data();
    return clip;
}

}  // namespace platform
