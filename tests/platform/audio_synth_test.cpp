#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/synth.h"

using platform::Synth;

namespace {

constexpr double rate = 44100.0;

std::size_t at(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

/// Sign changes in samples[first, last).
int zero_crossings(const std::vector<float>& samples, std::size_t first, std::size_t last) {
    int count = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++count;
    return count;
}

float peak(const std::vector<float>& samples, std::size_t first, std::size_t last) {
    float p = 0.0f;
    for (std::size_t i = first; i < last; ++i)
        p = std::max(p, std::abs(samples[i]));
    return p;
}

/// A steady tone: no glide, full sustain, short fades.
Synth::Layer tone(Synth::Wave wave, float frequency, float seconds) {
    Synth::Layer layer;
    layer.wave = wave;
    layer.frequency = frequency;
    layer.duration = seconds;
    layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return layer;
}

std::vector<float> render(const Synth::Recipe& recipe) {
    std::vector<float> samples;
    Synth::render(recipe, samples);
    return samples;
}

Synth::Recipe one(const Synth::Layer& layer) {
    Synth::Recipe recipe;
    recipe.layers.push_back(layer);
    return recipe;
}

TEST(Synth, ClipLengthEndsWithTheLastReleaseOrIsFixed) {
    Synth::Layer early = tone(Synth::Wave::sine, 440.0f, 0.1f);
    early.envelope.release = 0.05f;
    Synth::Layer late = early;
    late.start = 0.2f;
    late.envelope.release = 0.1f;

    struct Case {
        std::vector<Synth::Layer> layers;
        float length;
        std::size_t samples;
    };
    const Case cases[] = {
        {{}, 0.0f, 0},
        {{early}, 0.0f, 6615},          // 0.15 s
        {{early, late}, 0.0f, 17640},   // late ends at 0.4 s
        {{late, early}, 0.0f, 17640},   // order does not matter
        {{early, late}, 1.0f, 44100},   // fixed: longer than the layers
        {{early, late}, 0.25f, 11025},  // fixed: cuts them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        Synth::Recipe recipe;
        recipe.layers = c.layers;
        recipe.length = c.length;
        EXPECT_EQ(Synth::sample_count(recipe), c.samples);
        EXPECT_EQ(render(recipe).size(), c.samples);
        const platform::Audio_clip clip = Synth::make_clip("c", recipe);
        EXPECT_TRUE(clip.loaded());
        EXPECT_EQ(clip.sample_count(), c.samples);
        EXPECT_DOUBLE_EQ(clip.length(), static_cast<double>(c.samples) / rate);
    }
}

TEST(Synth, SameRecipeGivesTheSameSamples) {
    Synth::Recipe recipe;
    Synth::Layer noise = tone(Synth::Wave::noise, 0.0f, 0.2f);
    noise.lowpass = 2000.0f;
    noise.seed = 42;
    recipe.layers.push_back(noise);
    Synth::Layer wobble = tone(Synth::Wave::saw, 300.0f, 0.3f);
    wobble.end_frequency = 120.0f;
    wobble.vibrato_rate = 6.0f;
    wobble.vibrato_depth = 1.0f;
    recipe.layers.push_back(wobble);

    const std::vector<float> first = render(recipe);
    EXPECT_EQ(render(recipe), first);
    platform::Audio_clip clip = Synth::make_clip("c", recipe);
    EXPECT_EQ(clip.samples(), first);
    clip.unload_data();
    ASSERT_TRUE(clip.load_data());
    EXPECT_EQ(clip.samples(), first);

    recipe.layers[0].seed = 43;  // the seed, and only it, changes the noise
    EXPECT_NE(render(recipe), first);
}

TEST(Synth, MixIsClampedToFullScale) {
    Synth::Recipe recipe;
    for (float f : {110.0f, 165.0f, 220.0f})
        recipe.layers.push_back(tone(Synth::Wave::square, f, 0.2f));
    recipe.layers.push_back(tone(Synth::Wave::noise, 0.0f, 0.2f));
    recipe.volume = 2.0f;
    const std::vector<float> samples = render(recipe);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_EQ(*low, -1.0f);
    EXPECT_EQ(*high, 1.0f);  // it was driven into the limit, and held there
}

TEST(Synth, EnvelopeFadesInHoldsSustainAndFadesOut) {
    Synth::Layer layer = tone(Synth::Wave::sine, 1000.0f, 0.3f);
    layer.envelope = {0.05f, 0.05f, 0.5f, 0.1f};
    const std::vector<float> s = render(one(layer));
    ASSERT_EQ(s.size(), at(0.4));

    EXPECT_EQ(s[0], 0.0f);
    EXPECT_LT(peak(s, 0, at(0.002)), 0.05f);  // attack starts silent
    // The level over one period (1 ms) from t.
    const auto level = [&](double t) { return peak(s, at(t), at(t + 0.001)); };
    EXPECT_NEAR(level(0.025), 0.5f, 0.03f);               // half-way up the attack
    EXPECT_NEAR(level(0.049), 1.0f, 0.03f);               // its top
    EXPECT_NEAR(level(0.075), 0.75f, 0.03f);              // half-way down the decay
    EXPECT_NEAR(peak(s, at(0.1), at(0.3)), 0.5f, 0.01f);  // sustain level, never above
    EXPECT_NEAR(level(0.35), 0.25f, 0.02f);               // half-way through release
    EXPECT_LT(peak(s, at(0.398), s.size()), 0.01f);       // release ends silent

    // A note let go during its attack fades from where it got to.
    layer.duration = 0.025f;
    const std::vector<float> short_note = render(one(layer));
    EXPECT_LT(peak(short_note, 0, short_note.size()), 0.52f);
}

TEST(Synth, SineCrossesZeroTwicePerCycle) {
    for (float frequency : {110.0f, 440.0f, 1000.0f, 2500.0f}) {
        SCOPED_TRACE(frequency);
        const std::vector<float> s = render(one(tone(Synth::Wave::sine, frequency, 1.0f)));
        EXPECT_NEAR(zero_crossings(s, 0, s.size()), 2.0 * frequency, 2.0);
    }
}

TEST(Synth, GlideShapeDecidesThePathBetweenTheTwoPitches) {
    // 200 Hz to 800 Hz over the first half second, then held at 800 Hz.
    struct Case {
        Synth::Glide glide;
        double first_half;  // crossings expected while gliding
    };
    const Case cases[] = {
        {Synth::Glide::linear, 500.0},       // mean 500 Hz
        {Synth::Glide::exponential, 432.8},  // mean 600 / ln 4 Hz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.glide));
        Synth::Layer layer = tone(Synth::Wave::sine, 200.0f, 1.0f);
        layer.end_frequency = 800.0f;
        layer.glide_time = 0.5f;
        layer.glide = c.glide;
        const std::vector<float> s = render(one(layer));
        EXPECT_NEAR(zero_crossings(s, 0, at(0.5)), c.first_half, 3.0);
        EXPECT_NEAR(zero_crossings(s, at(0.5), s.size()), 800.0, 2.0);
        EXPECT_NEAR(zero_crossings(s, 0, at(0.05)), 2.0 * 0.05 * 230.0, 4.0);  // starts low
    }
}

TEST(Synth, VibratoWobblesThePitchBothWays) {
    Synth::Layer layer = tone(Synth::Wave::sine, 440.0f, 0.2f);
    layer.vibrato_rate = 5.0f;
    layer.vibrato_depth = 2.0f;
    const std::vector<float> s = render(one(layer));
    // 88 crossings per 0.1 s without vibrato: sharp in the first half period, flat after.
    EXPECT_GT(zero_crossings(s, 0, at(0.1)), 92);
    EXPECT_LT(zero_crossings(s, at(0.1), at(0.2)), 84);
}

TEST(Synth, SquareDutyIsTheShareOfTheHighPartAndTheWaveStaysCentred) {
    for (float duty : {0.125f, 0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(duty);
        Synth::Layer layer = tone(Synth::Wave::square, 210.0f, 0.5f);  // 210 samples a period
        layer.duty = duty;
        layer.gain = 0.5f;  // its levels stay inside full scale at every duty
        const std::vector<float> s = render(one(layer));
        const auto high = std::count_if(s.begin(), s.end(), [](float v) { return v > 0.0f; });
        EXPECT_NEAR(static_cast<double>(high) / static_cast<double>(s.size()), duty, 0.01);
        // No offset to thump in and out with the envelope: the levels average to 0, a
        // full swing (1 at half gain) apart.
        double sum = 0.0;
        for (float v : s)
            sum += v;
        EXPECT_NEAR(sum / static_cast<double>(s.size()), 0.0, 0.005);
        const auto [low, top] = std::minmax_element(s.begin(), s.end());
        EXPECT_NEAR(*top - *low, 1.0f, 1e-5f);
    }
}

TEST(Synth, HighPassThinsWhatLiesBelowItsCutOff) {
    // Level of a steady tone after the filter, against the tone's own: two one-pole stages
    // halve the level at the cut-off and fall 12 dB an octave below it.
    const auto kept = [](float frequency, float highpass) {
        Synth::Layer layer = tone(Synth::Wave::sine, frequency, 1.0f);
        const std::vector<float> plain = render(one(layer));
        layer.highpass = highpass;
        const std::vector<float> thinned = render(one(layer));
        // Past the filter's settling, over whole periods of every tone below.
        return peak(thinned, at(0.5), at(1.0)) / peak(plain, at(0.5), at(1.0));
    };
    const struct {
        float frequency;
        float highpass;
        float low, high;  // range of the level kept
    } cases[] = {
        {2000.0f, 100.0f, 0.97f, 1.0f},  // far above: all but untouched
        {400.0f, 100.0f, 0.9f, 0.97f},   // two octaves above: a little
        {100.0f, 100.0f, 0.45f, 0.55f},  // at the cut-off: half
        {50.0f, 100.0f, 0.17f, 0.23f},   // an octave below: a fifth
        {100.0f, 0.0f, 1.0f, 1.0f},      // no cut-off: no filter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        const float level = kept(c.frequency, c.highpass);
        EXPECT_GE(level, c.low);
        EXPECT_LE(level, c.high);
    }
}

TEST(Synth, LowPassTakesTheHissOutOfNoise) {
    // Energy of the sample-to-sample change relative to the signal's: 2 for white noise,
    // small for a signal with little high-frequency content.
    const auto hiss = [](const std::vector<float>& s) {
        double change = 0.0, energy = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            change += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
            energy += s[i] * s[i];
        }
        return change / energy;
    };
    Synth::Layer noise = tone(Synth::Wave::noise, 0.0f, 0.5f);
    EXPECT_NEAR(hiss(render(one(noise))), 2.0, 0.1);
    double previous = 2.0;
    for (float cutoff : {8000.0f, 2000.0f, 500.0f, 120.0f}) {
        SCOPED_TRACE(cutoff);
        noise.lowpass = cutoff;
        const std::vector<float> s = render(one(noise));
        EXPECT_GT(peak(s, 0, s.size()), 0.01f);  // still a sound
        const double h = hiss(s);
        EXPECT_LT(h, previous * 0.6);
        previous = h;
    }
    EXPECT_LT(previous, 0.01);
}

TEST(Synth, LayersStartAtTheirOffsetWithTheirGain) {
    Synth::Recipe recipe;
    Synth::Layer first = tone(Synth::Wave::square, 100.0f, 0.1f);
    first.gain = 0.25f;
    Synth::Layer second = first;
    second.start = 0.2f;
    second.gain = 0.5f;
    recipe.layers = {first, second};
    const std::vector<float> s = render(recipe);
    EXPECT_FLOAT_EQ(peak(s, 0, at(0.1)), 0.25f);
    EXPECT_EQ(peak(s, at(0.1) + 1, at(0.2)), 0.0f);
    EXPECT_FLOAT_EQ(peak(s, at(0.2), s.size()), 0.5f);
}

TEST(Synth, SequencePlacesNotesOnTheBeat) {
    Synth::Recipe recipe;
    Synth::Layer voice = tone(Synth::Wave::triangle, 100.0f, 1.0f);
    voice.end_frequency = 50.0f;  // a fall to half the pitch on every note
    voice.gain = 0.8f;
    const std::vector<Synth::Note> notes = {
        {69, 1.0f}, {Synth::rest, 1.0f}, {81, 0.5f, 0.5f}, {57, 2.0f}};
    const float end = Synth::sequence(recipe, voice, 120.0f, notes, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(end, 0.25f + 2.25f);
    ASSERT_EQ(recipe.layers.size(), 3u);
    struct Expected {
        float start, duration, frequency, gain;
    };
    const Expected expected[] = {
        {0.25f, 0.25f, 440.0f, 0.8f}, {1.25f, 0.125f, 880.0f, 0.4f}, {1.5f, 0.5f, 220.0f, 0.8f}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Synth::Layer& layer = recipe.layers[i];
        EXPECT_FLOAT_EQ(layer.start, expected[i].start);
        EXPECT_FLOAT_EQ(layer.duration, expected[i].duration);
        EXPECT_FLOAT_EQ(layer.frequency, expected[i].frequency);
        EXPECT_FLOAT_EQ(layer.end_frequency, expected[i].frequency / 2.0f);
        EXPECT_FLOAT_EQ(layer.gain, expected[i].gain);
        EXPECT_EQ(layer.wave, Synth::Wave::triangle);
    }
}

TEST(Synth, LoopTailWrapsToTheStart) {
    // A one-second loop whose last note rings past the end.
    Synth::Layer last = tone(Synth::Wave::sine, 300.0f, 0.1f);
    last.start = 0.9f;
    last.envelope.release = 0.2f;
    Synth::Recipe recipe = one(last);
    recipe.length = 1.0f;
    const std::vector<float> cut = render(recipe);
    recipe.wrap_tail = true;
    const std::vector<float> wrapped = render(recipe);
    ASSERT_EQ(cut.size(), 44100u);
    ASSERT_EQ(wrapped.size(), 44100u);
    EXPECT_EQ(peak(cut, 0, at(0.9)), 0.0f);
    EXPECT_GT(peak(wrapped, 0, at(0.05)), 0.3f);  // the tail, fading, at the start
    EXPECT_EQ(peak(wrapped, at(0.2) + 1, at(0.9)), 0.0f);
    // Where the loop joins, the wave runs on without a jump.
    EXPECT_LT(std::abs(wrapped.front() - wrapped.back()), 0.05f);
}

}  // namespace
