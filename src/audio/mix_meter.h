#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

/// Measures of mixed sound: levels, the stereo image and the balance of low and high
/// frequencies. The sound bench prints them for a recording of the game's output; the tests
/// hold the synthesised sounds to them.
namespace Mix_meter {

/// A recording: one list of samples per channel (mono: right is empty), in [-1, 1] at full
/// scale (floating-point recordings may go past it).
struct Recording {
    int rate = 44100;
    std::vector<float> left;
    std::vector<float> right;
};

/// Decibels relative to full scale of a linear level; -inf for 0.
double to_dbfs(double level);

struct Peak {
    /// The largest magnitude.
    float level = 0.0f;
    /// Samples at or above near_full_scale.
    std::size_t near_full_scale = 0;
    /// Runs of such samples: how many times the output reached full scale.
    std::size_t runs = 0;
};

/// -0.1 dBFS: what a 16-bit output or a limiter counts as full scale.
inline constexpr float near_full_scale = 0.98855f;

Peak peak(std::span<const float> samples, float threshold = near_full_scale);
/// Root mean square; 0 for no samples.
double rms(std::span<const float> samples);
/// Pearson correlation of two channels over their common length: 1 for identical (or
/// scaled) channels, 0 for unrelated ones, -1 for opposite ones. 1 when either is silent
/// (nothing tells them apart).
double correlation(std::span<const float> left, std::span<const float> right);
/// Part of the signal's energy below cutoff_hz, in [0, 1] (0 for silence): Hann-windowed
/// spectra of overlapping blocks, summed.
double low_band_share(std::span<const float> samples, int rate, double cutoff_hz);

/// Sample indices [begin, end) of the part that is audible: from the first to the last
/// sample of either channel above threshold in magnitude; begin == end when none is.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};
Range audible_range(const Recording& recording, float threshold = 1e-3f);

/// Reads a WAV file: 16-bit, 24-bit or 32-bit integer or 32-bit float PCM (also in the
/// extensible format), one or two channels. False with a reason in error when it cannot.
bool read_wav(const std::string& path, Recording& out, std::string& error);

}  // namespace Mix_meter
