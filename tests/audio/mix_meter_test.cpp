// The sound bench's measures, on signals whose figures are known.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/mix_meter.h"

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

// A sine starting at phase 0, rate * seconds samples long. With the default second and a whole
// number of hertz it holds complete periods, so averages such as the RMS come out at their
// textbook values.
std::vector<float> tone(double hz, double amplitude, double seconds = 1.0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] =
            static_cast<float>(amplitude * std::sin(2.0 * pi * hz * static_cast<double>(i) / rate));
    return s;
}

// Sums sample by sample over a's length, taking a by value as the result. b must be at least as
// long, since it is indexed without a check.
std::vector<float> plus(std::vector<float> a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

// Levels are decibels relative to 1.0, 20 * log10(x): an amplitude of 0.5 is -6.02. make is called
// inside the test, so each signal is built only when its case runs.
struct Signal_case {
    const char* name;
    std::function<std::vector<float>()> make;
    double peak_dbfs;
    double rms_dbfs;
    std::size_t runs;  // times the signal reaches -0.1 dBFS
    double low_share;  // of the energy below 250 Hz
};

void PrintTo(const Signal_case& c, std::ostream* out) {
    *out << c.name;
}

class Mix_meter_signal : public ::testing::TestWithParam<Signal_case> {};

TEST_P(Mix_meter_signal, PeakLoudnessAndLowBandAreTheSignals) {
    const Signal_case& c = GetParam();
    const std::vector<float> s = c.make();
    const Mix_meter::Peak peak = Mix_meter::peak(s);
    EXPECT_NEAR(Mix_meter::to_dbfs(peak.level), c.peak_dbfs, 0.05);
    EXPECT_NEAR(Mix_meter::to_dbfs(Mix_meter::rms(s)), c.rms_dbfs, 0.05);
    EXPECT_EQ(peak.runs, c.runs);
    EXPECT_EQ(peak.near_full_scale > 0, c.runs > 0);
    EXPECT_NEAR(Mix_meter::low_band_share(s, rate, 250.0), c.low_share, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Mix_meter_signal,
    ::testing::Values(
        // A sine's RMS is 3.01 dB under its peak.
        Signal_case{"high_tone", [] { return tone(1000.0, 0.5); }, -6.02, -9.03, 0, 0.0},
        // Full scale: every positive and negative crest of 100 periods reaches it.
        Signal_case{"low_tone_at_full_scale", [] { return tone(100.0, 1.0); }, 0.0, -3.01, 200,
                    1.0},
        // Equal parts below and above the split: half the energy is low.
        Signal_case{"low_and_high_tones", [] { return plus(tone(60.0, 0.25), tone(2000.0, 0.25)); },
                    -6.02, -12.04, 0, 0.5},
        // A tenth of the energy in the low tone.
        Signal_case{"mostly_high", [] { return plus(tone(120.0, 0.1), tone(800.0, 0.3)); }, -7.96,
                    -13.01, 0, 0.1},
        // One sample over full scale and one at it, apart: two times.
        Signal_case{"two_clicks",
                    [] {
                        // 1.2 is 1.58 dBFS. The RMS is sqrt((1.44 + 1) / 44100) = 0.00744, or
                        // -42.57 dBFS. A click's energy spreads evenly over 0 to 22050 Hz, so 250
                        // / 22050 = 0.011 of it is low.
                        std::vector<float> s(rate, 0.0f);
                        s[100] = 1.2f;
                        s[30000] = -1.0f;
                        return s;
                    },
                    1.58, -42.57, 2, 0.011}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Pins the results where a plain formula would divide by zero or take the log of zero: an empty
// signal's RMS, the low share of no energy, and the level of 0.
TEST(Mix_meter, SilenceMeasuresNothing) {
    const std::vector<float> silence(1000, 0.0f);
    EXPECT_EQ(Mix_meter::peak(silence).level, 0.0f);
    EXPECT_EQ(Mix_meter::rms(silence), 0.0);
    EXPECT_EQ(Mix_meter::rms({}), 0.0);
    EXPECT_EQ(Mix_meter::low_band_share(silence, rate, 250.0), 0.0);
    EXPECT_EQ(Mix_meter::to_dbfs(0.0), -std::numeric_limits<double>::infinity());
}

TEST(Mix_meter, CorrelationTellsTheStereoImage) {
    // A constant gain does not change correlation, so 0.3 times the sound still gives 1, and a
    // flipped sign gives -1. In one second 440 Hz and 1234 Hz both complete whole periods, and
    // their products average to 0. A silent side has no variance to divide by; the expected answer
    // is 1, as for mono.
    const std::vector<float> a = tone(440.0, 0.5);
    std::vector<float> inverted = a, quieter = a;
    for (float& v : inverted)
        v = -v;
    for (float& v : quieter)
        v *= 0.3f;
    const std::vector<float> other = tone(1234.0, 0.5);
    const std::vector<float> silent(a.size(), 0.0f);
    const struct {
        const char* what;
        const std::vector<float>& right;
        double expected;
    } cases[] = {
        {"the same on both sides (mono)", a, 1.0}, {"one side panned quieter", quieter, 1.0},
        {"opposite phase", inverted, -1.0},        {"unrelated sounds", other, 0.0},
        {"one side silent", silent, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mix_meter::correlation(a, c.right), c.expected, 0.01) << c.what;
}

TEST(Mix_meter, AudibleRangeLeavesOutSilenceAroundTheSound) {
    Mix_meter::Recording r;
    r.left.assign(1000, 0.0f);
    r.right.assign(1000, 0.0f);
    EXPECT_EQ(Mix_meter::audible_range(r).begin, Mix_meter::audible_range(r).end);
    r.left[200] = 0.5f;
    r.right[700] = -0.5f;  // the other channel's sound counts too
    // The end is one past the last audible sample: 200 from the left and 700 from the right give
    // 200 to 701, 501 samples.
    const Mix_meter::Range range = Mix_meter::audible_range(r);
    EXPECT_EQ(range.begin, 200u);
    EXPECT_EQ(range.end, 701u);
}

// ----- Reading recordings.

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
// Low half first, each half low byte first, as WAV files store numbers: 44100 (0xac44) becomes 44
// ac 00 00.
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// A WAV file's bytes: format tag (0xfffe: extensible, with sub_format), channels, bits and
/// the sample data; data_size overrides the data chunk's size field.
std::string wav(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                const std::string& data, std::uint16_t sub_format = 0,
                std::uint32_t data_size = 0xffffffffu) {
    // Built apart from the file so its size is known when the chunk header is written: 16 bytes
    // plain, 40 extensible.
    std::string fmt;
    put16(fmt, tag);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    put16(fmt, bits);
    if (tag == 0xfffe) {
        put16(fmt, 22);
        put16(fmt, bits);
        put32(fmt, channels == 2 ? 3u : 4u);
        put16(fmt, sub_format);
        // The length is given because the literal contains zero bytes, at the first of which a
        // plain C string would end.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    std::string file = "RIFF";
    put32(file, 0);  // the writer fills it in at the end; readers need not trust it
    file += "WAVE";
    file += "LIST";  // a chunk the reader does not know: skipped
    // The size leaves out the padding byte, so a reader must step 4 bytes to find the next chunk.
    put32(file, 3);
    file += std::string("abc\0", 4);  // odd size, padded
    file += "fmt ";
    put32(file, static_cast<std::uint32_t>(fmt.size()));
    file += fmt;
    file += "data";
    put32(file, data_size == 0xffffffffu ? static_cast<std::uint32_t>(data.size()) : data_size);
    file += data;
    return file;
}

std::string floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put32(out, bits);
    }
    return out;
}

// Going through int16_t keeps the two's complement bits: -32768 becomes 0x8000, stored as 00 80.
std::string shorts(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return out;
}

class Wav_file : public ::testing::Test {
protected:
    // The unnamed stream is closed at the end of its statement, so the bytes are in the file
    // before the reader opens the returned path.
    std::string write(const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void TearDown() override { std::filesystem::remove(path); }
    // The process id keeps test processes running side by side from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("mix_meter_" + std::to_string(::getpid()) + ".wav"))
                           .string();
};

TEST_F(Wav_file, ReadsTheFormatsTheGameAndEditorsWrite) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<float> left, right;
    } cases[] = {
        {"16-bit stereo",
         wav(1, 2, 16, shorts({16384, -32768, 0, 32767})),
         {0.5f, 0.0f},
         {-1.0f, 32767.0f / 32768.0f}},
        {"float stereo, extensible (the wave writer's)",
         wav(0xfffe, 2, 32, floats({0.25f, -1.5f, 1.0f, 0.0f}), 3),
         {0.25f, 1.0f},
         {-1.5f, 0.0f}},
        {"24-bit mono",
         wav(1, 1, 24, std::string("\x00\x00\x40\x00\x00\xc0", 6)),
         {0.5f, -0.5f},
         {}},
        // Cut short: the data chunk claims more than the file holds; the rest is read.
        {"cut short", wav(3, 1, 32, floats({0.1f, 0.2f}), 0, 4000), {0.1f, 0.2f}, {}},
    };
    // Stereo data is interleaved, so samples 0 and 2 go left, 1 and 3 right; mono fills left and
    // leaves right empty. The 24-bit bytes 00 00 40 are 0x400000, and 4194304 / 8388608 = 0.5.
    // Float samples beyond full scale, such as -1.5, must come through unclamped.
    for (const auto& c : cases) {
        Mix_meter::Recording r;
        std::string error;
        ASSERT_TRUE(Mix_meter::read_wav(write(c.bytes), r, error)) << c.what << ": " << error;
        EXPECT_EQ(r.rate, rate) << c.what;
        EXPECT_EQ(r.left, c.left) << c.what;
        EXPECT_EQ(r.right, c.right) << c.what;
    }
}

TEST_F(Wav_file, RefusesWhatItCannotReadSayingWhy) {
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a WAV file", "hello, this is text", "not a WAV file"},
        {"8-bit samples", wav(1, 1, 8, "\x80\x80"), "unsupported format"},
        {"six channels", wav(1, 6, 16, std::string(12, '\0')), "unsupported format"},
        {"no data", wav(1, 2, 16, "").substr(0, 48), "no sample data"},
    };
    // The no-data case is cut at 48 bytes, right before the data chunk: 12 for the file header, 12
    // for LIST and 24 for fmt. Each error must name the file as well as the reason.
    for (const auto& c : cases) {
        Mix_meter::Recording r;
        std::string error;
        EXPECT_FALSE(Mix_meter::read_wav(write(c.bytes), r, error)) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    Mix_meter::Recording r;
    std::string error;
    EXPECT_FALSE(Mix_meter::read_wav(path + ".missing", r, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
