/*
 * Reads a WAV file into float channels and works out level, stereo and spectrum figures from
 * samples. The measuring functions take plain spans and keep no state between calls, so a caller
 * can pass a whole channel or any section of it. read_wav fills a Recording, and audible_range
 * then gives the half-open sample range to cut such sections from. Only low_band_share needs the
 * transform; the other figures come straight from the samples.
 */
#include "audio/mix_meter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace Mix_meter {

namespace {

constexpr double pi = 3.14159265358979323846;

/// In-place radix-2 transform; data.size() must be a power of two.
void fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // Puts the data in bit-reversed order, which the in-place passes below rely on. j counts along
    // with i, but its carry runs from the top bit down: for n = 8 it goes 0, 4, 2, 6, 1, 5, 3, 7.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair is met twice, so swapping only when i < j keeps the second visit from undoing
        // the first.
        if (i < j) std::swap(data[i], data[j]);
    }
    // Each pass joins neighbouring transforms of length / 2 into one of length, until a single one
    // covers all n values.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                // Both inputs are read before either slot is written, because the results replace
                // them.
                const std::complex<double> a = data[start + k];
                const std::complex<double> b = data[start + k + length / 2] * w;
                data[start + k] = a + b;
                data[start + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

std::uint32_t read_u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t read_u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xfffe;

/// One sample of the given encoding at p, scaled to [-1, 1].
float decode(const unsigned char* p, std::uint16_t format, int bits) {
    // Float samples are passed on as stored, so values beyond full scale keep their size.
    if (format == format_float) {
        std::uint32_t raw = read_u32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    switch (bits) {
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(read_u16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign of the 24-bit value: 0xffffff is 16777215, and taking off 16777216
            // gives -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        // This is the 32-bit case, as read_wav lets only 16, 24 and 32 bits through for PCM.
        default:
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(read_u32(p))) /
                                      2147483648.0);
    }
}

}  // namespace

double to_dbfs(double level) {
    // A level of 1.0 gives 0 dB and 0.5 about -6.02 dB. Zero gives minus infinity, so the
    // difference of two silent levels is not a number.
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

Peak peak(std::span<const float> samples, float threshold) {
    Peak result;
    bool in_run = false;
    for (const float s : samples) {
        const float magnitude = std::abs(s);
        result.level = std::max(result.level, magnitude);
        // A run is an unbroken stretch at or over the threshold. With a threshold of 0.9, the
        // samples 0.95, -0.97, 0.2, 0.99 give three near full scale in two runs.
        const bool over = magnitude >= threshold;
        if (over) {
            ++result.near_full_scale;
            if (!in_run) ++result.runs;
        }
        in_run = over;
    }
    return result;
}

double rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double correlation(std::span<const float> left, std::span<const float> right) {
    const std::size_t n = std::min(left.size(), right.size());
    if (n == 0) return 1.0;
    // The means are taken out first, so a constant offset in a channel does not count as likeness.
    double mean_l = 0.0, mean_r = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        mean_l += left[i];
        mean_r += right[i];
    }
    mean_l /= static_cast<double>(n);
    mean_r /= static_cast<double>(n);
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double l = left[i] - mean_l;
        const double r = right[i] - mean_r;
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    // A constant channel has no variation to divide by; it gets 1.0, the same as identical
    // channels.
    if (ll <= 0.0 || rr <= 0.0) return 1.0;
    // Rounding can carry the quotient slightly past 1, hence the clamp.
    return std::clamp(lr / std::sqrt(ll * rr), -1.0, 1.0);
}

double low_band_share(std::span<const float> samples, int rate, double cutoff_hz) {
    // 4096-sample blocks (about 11 Hz apart at 44.1 kHz), half overlapping; a short signal
    // is one block padded with silence.
    constexpr std::size_t block = 4096;
    constexpr std::size_t hop = block / 2;
    if (samples.empty() || rate <= 0) return 0.0;
    std::vector<double> window(block);
    // This Hann window fades each block to zero at its edges, which limits leakage between bins.
    // Samples near one block's edge lie near the middle of its overlapping neighbour.
    for (std::size_t i = 0; i < block; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / block);
    // At 44100 Hz a bin is about 10.77 Hz wide, so a cutoff of 250 Hz takes in bins 0 to 23 (247.6
    // Hz) and leaves out bin 24 (258.4 Hz).
    const double bin_hz = static_cast<double>(rate) / block;
    std::vector<std::complex<double>> data(block);
    double low = 0.0, total = 0.0;
    for (std::size_t start = 0;; start += hop) {
        for (std::size_t i = 0; i < block; ++i) {
            const std::size_t at = start + i;
            data[i] = at < samples.size() ? samples[at] * window[i] : 0.0;
        }
        fft(data);
        // Positive frequencies; DC and Nyquist once, the others stand for their mirror too.
        for (std::size_t k = 0; k <= block / 2; ++k) {
            const double power = std::norm(data[k]) * (k == 0 || k == block / 2 ? 1.0 : 2.0);
            total += power;
            if (static_cast<double>(k) * bin_hz < cutoff_hz) low += power;
        }
        // Tested after the block is added, so a short signal still gets one. 5000 samples take two
        // blocks, at 0 and 2048, as the second reaches 6144.
        if (start + block >= samples.size()) break;
    }
    return total > 0.0 ? low / total : 0.0;
}

Range audible_range(const Recording& recording, float threshold) {
    const auto loud = [&](std::size_t i) {
        // An index past a channel's end counts as silence, which lets a mono recording with an
        // empty right channel through.
        const float l = i < recording.left.size() ? std::abs(recording.left[i]) : 0.0f;
        const float r = i < recording.right.size() ? std::abs(recording.right[i]) : 0.0f;
        return std::max(l, r) > threshold;
    };
    const std::size_t n = std::max(recording.left.size(), recording.right.size());
    Range range;
    std::size_t first = 0;
    while (first < n && !loud(first))
        ++first;
    if (first == n) return range;
    std::size_t last = n;
    // Needs no lower bound: the loud sample at first stops it. last is one past the final loud
    // sample.
    while (!loud(last - 1))
        --last;
    range.begin = first;
    range.end = last;
    return range;
}

// Walks the chunks up to the first data chunk and decodes that one. out is written only after
// every check has passed, so a failed read leaves it unchanged.
bool read_wav(const std::string& path, Recording& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = path + ": read error";
        return false;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path + ": not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool have_format = false;
    std::size_t at = 12;
    // At least a whole 8-byte chunk header must remain, which also keeps left_over from wrapping
    // below zero.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t left_over = bytes.size() - at - 8;
        std::size_t size = read_u32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk's body; their offsets from chunk
            // include the 8-byte header.
            if (size < 16 || size > left_over) {
                error = path + ": damaged format chunk";
                return false;
            }
            format = read_u16(chunk + 8);
            channels = read_u16(chunk + 10);
            rate = read_u32(chunk + 12);
            bits = read_u16(chunk + 22);
            if (format == format_extensible) {
                if (size < 40) {
                    error = path + ": damaged extensible format chunk";
                    return false;
                }
                format = read_u16(chunk + 32);  // the sub-format's first two bytes
            }
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples cannot be split into frames or decoded until the encoding and channel
            // count are known.
            if (!have_format) {
                error = path + ": sample data before the format chunk";
                return false;
            }
            // These checks also guarantee that the frame size used as a divisor below is not zero.
            const bool supported =
                (format == format_pcm && (bits == 16 || bits == 24 || bits == 32)) ||
                (format == format_float && bits == 32);
            if (!supported || channels < 1 || channels > 2 || rate == 0) {
                error = path + ": unsupported format (" + std::to_string(channels) + " channels, " +
                        std::to_string(bits) + "-bit, format tag " + std::to_string(format) +
                        "); needs 1 or 2 channels of 16/24/32-bit PCM " + "or 32-bit float";
                return false;
            }
            // A recording cut short (the writer stopped before it wrote the sizes) still
            // holds its samples up to the end of the file.
            size = std::min(size, left_over);
            const std::size_t frame = static_cast<std::size_t>(bits / 8) * channels;
            // A partial frame at the end is dropped: 100 bytes of 24-bit stereo, at 6 bytes a
            // frame, give 16 frames.
            const std::size_t frames = size / frame;
            out.rate = static_cast<int>(rate);
            out.left.resize(frames);
            // Mono leaves right empty instead of copying left, and callers tell the two layouts
            // apart by that.
            out.right.assign(channels == 2 ? frames : 0, 0.0f);
            const unsigned char* p = chunk + 8;
            for (std::size_t i = 0; i < frames; ++i, p += frame) {
                out.left[i] = decode(p, format, bits);
                if (channels == 2) out.right[i] = decode(p + bits / 8, format, bits);
            }
            return true;
        }
        // Skips a chunk with its header and padding: a body of 5 bytes moves at on by 14.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    error = path + (have_format ? ": no sample data" : ": no format chunk");
    return false;
}

}  // namespace Mix_meter
