#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_clip.h"

namespace platform {

/// Makes sounds from recipes: layers of oscillators, each with a pitch and a volume
/// envelope, mixed into a mono clip at Audio_clip::frequency. The same recipe always
/// gives the same samples (noise comes from each layer's own seed, never from the
/// game's random generator).
class Synth final {
public:
    enum class Wave { sine, square, triangle, saw, noise };
    enum class Glide { linear, exponential };

    /// Volume envelope, in seconds; sustain is a level in [0, 1].
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.7f;
        float release = 0.05f;
    };

    /// One oscillator. It starts at `start`, is held for `duration` (attack, decay and
    /// sustain happen within it) and then fades out over the envelope's release.
    struct Layer {
        Wave wave = Wave::sine;
        /// Square waves: the part of each period spent high, in (0, 1). The wave is centred
        /// on 0: its two levels lie 2 apart and average to 0 over a period.
        float duty = 0.5f;
        float gain = 1.0f;
        float start = 0.0f;
        float duration = 0.1f;
        Envelope envelope;
        /// Pitch in Hz: glides from frequency to end_frequency (0: no glide) over
        /// glide_time seconds (0: the layer's whole length), then stays there.
        float frequency = 440.0f;
        float end_frequency = 0.0f;
        float glide_time = 0.0f;
        Glide glide = Glide::exponential;
        /// Vibrato (a wobble of the pitch): rate in Hz, depth in semitones either way.
        float vibrato_rate = 0.0f;
        float vibrato_depth = 0.0f;
        /// Low-pass cut-off in Hz (two one-pole stages); 0 leaves the wave unfiltered.
        float lowpass = 0.0f;
        /// High-pass cut-off in Hz (two one-pole stages, before the low-pass): thins the
        /// lowest part of a wave, as a phone's speaker would, so what is left carries it;
        /// 0 leaves the wave unfiltered.
        float highpass = 0.0f;
        /// Noise: the seed of the layer's own generator.
        std::uint32_t seed = 1;
    };

    struct Recipe {
        std::vector<Layer> layers;
        /// Applied to the mix, which is then clamped to [-1, 1].
        float volume = 1.0f;
        /// Clip length in seconds; 0 ends the clip with its last layer's release.
        float length = 0.0f;
        /// With a fixed length: sound running past the end is added at the start, so
        /// the clip loops without a gap or a cut (music). Otherwise it is cut off.
        bool wrap_tail = false;
    };

    /// A note of a sequence: pitch as a MIDI note number (69 = A4 = 440 Hz; rest for
    /// silence) and length in beats.
    struct Note {
        int pitch = 69;
        float beats = 1.0f;
        float velocity = 1.0f;
    };
    static constexpr int rest = -1;

    /// Frequency of a MIDI note number, in Hz (fractional numbers bend the pitch).
    static float note_frequency(float pitch);
    /// Seconds that beats last at tempo beats per minute.
    static float beats_to_seconds(float beats, float tempo);

    /// Appends one layer per note (rests only take time) to recipe, each a copy of voice
    /// with the note's pitch (voice's glide kept as a ratio), gain × velocity, starting at
    /// start seconds and held for gate × the note's length. Returns the end in seconds.
    static float sequence(Recipe& recipe, const Layer& voice, float tempo,
                          const std::vector<Note>& notes, float start = 0.0f, float gate = 0.9f);

    /// Length of the clip recipe makes, in samples.
    static std::size_t sample_count(const Recipe& recipe);
    /// Renders recipe into samples (resized to sample_count(recipe)).
    static void render(const Recipe& recipe, std::vector<float>& samples);
    /// A loaded clip of recipe; unloading it and loading again renders it anew, the same.
    /// While a Sound_batch collects on this thread the clip is left unloaded for the batch.
    static Audio_clip make_clip(std::string name, const Recipe& recipe);
};

}  // namespace platform
