// Figures of the game's sound output: peak, loudness, stereo image and the low band's share,
// for a recording of the mix (bench/sound_mix.sh makes one) and for the synthesised music.
//   build/sound_mix [FILE.wav [--run-frames N] [NAME@START]...]
// The recording is measured from its first audible sample on (start-up silence left out),
// in sections: each NAME@START starts one START seconds in and runs to the next (none
// given: one section, "all"). With --run-frames, the audible part is a run of N frames and
// START is a frame of it (1 is the first): a game that falls behind its frame rate still
// has its sections where its frames were. The music is rendered from its recipe, as the
// game makes it at start-up, and measured on its own at full volume.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "audio/mix_meter.h"
#include "content/sounds.h"
#include "platform/synth.h"

namespace {

constexpr double low_band_hz = 250.0;

void print_row(const char* name, double seconds, const Mix_meter::Peak& peak, double rms,
               double correlation, double low_share) {
    std::printf("%-10s %8.1f %10.2f %10zu %6zu %9.2f %12.3f %10.1f\n", name, seconds,
                Mix_meter::to_dbfs(peak.level), peak.near_full_scale, peak.runs,
                Mix_meter::to_dbfs(rms), correlation, 100.0 * low_share);
}

struct Section {
    std::string name;
    double start = 0.0;
};

/// Prints the figures of samples [begin, end) of recording; returns their RMS.
double measure(const char* name, const Mix_meter::Recording& recording, std::size_t begin,
               std::size_t end) {
    const std::size_t n = end - begin;
    const std::span<const float> left(recording.left.data() + begin, n);
    // A mono recording counts as both channels.
    const std::span<const float> right =
        recording.right.empty() ? left : std::span<const float>(recording.right.data() + begin, n);
    Mix_meter::Peak peak = Mix_meter::peak(left);
    const Mix_meter::Peak peak_right = Mix_meter::peak(right);
    peak.level = std::max(peak.level, peak_right.level);
    peak.near_full_scale += peak_right.near_full_scale;
    peak.runs += peak_right.runs;
    std::vector<float> mid(n);
    for (std::size_t k = 0; k < n; ++k)
        mid[k] = 0.5f * (left[k] + right[k]);
    const double l = Mix_meter::rms(left), r = Mix_meter::rms(right);
    const double rms = std::sqrt(0.5 * (l * l + r * r));
    print_row(name, static_cast<double>(n) / recording.rate, peak, rms,
              Mix_meter::correlation(left, right),
              Mix_meter::low_band_share(mid, recording.rate, low_band_hz));
    return rms;
}

int usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "sound_mix: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: sound_mix [FILE.wav [--run-frames N] [NAME@START]...]\n");
    return problem.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--help") return usage("");
    std::vector<Section> sections;
    double run_frames = 0.0;  // 0: section starts are seconds
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        char* end = nullptr;
        if (arg == "--run-frames" && i + 1 < argc) {
            run_frames = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(run_frames >= 1.0)) return usage("--run-frames needs a count");
            continue;
        }
        const std::size_t at = arg.find('@');
        const double start =
            at == std::string::npos ? -1.0 : std::strtod(arg.c_str() + at + 1, &end);
        if (at == 0 || at == std::string::npos || end == arg.c_str() + at + 1 || *end != '\0' ||
            !(start >= 0.0) || (!sections.empty() && start <= sections.back().start))
            return usage("bad section '" + arg + "': NAME@START, later ones starting later");
        sections.push_back({arg.substr(0, at), start});
    }

    std::printf("%-10s %8s %10s %10s %6s %9s %12s %10s\n", "sound", "seconds", "peak_dBFS",
                "near_full", "runs", "rms_dBFS", "correlation", "low_%");
    std::vector<double> levels;
    if (argc > 1) {
        Mix_meter::Recording recording;
        std::string error;
        if (!Mix_meter::read_wav(argv[1], recording, error)) {
            std::fprintf(stderr, "sound_mix: %s\n", error.c_str());
            return 2;
        }
        if (sections.empty()) sections.push_back({"all", 0.0});
        const Mix_meter::Range audible = Mix_meter::audible_range(recording);
        const auto sample_at = [&](double start) {
            const double offset = run_frames > 0.0
                                      ? std::max(start - 1.0, 0.0) / run_frames *
                                            static_cast<double>(audible.end - audible.begin)
                                      : start * recording.rate;
            return std::min(audible.end, audible.begin + static_cast<std::size_t>(offset));
        };
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::size_t begin = sample_at(sections[i].start);
            const std::size_t end =
                i + 1 < sections.size() ? sample_at(sections[i + 1].start) : audible.end;
            if (begin >= end) {
                std::fprintf(stderr, "sound_mix: %s: section '%s' is empty (past the end?)\n",
                             argv[1], sections[i].name.c_str());
                return 2;
            }
            levels.push_back(measure(sections[i].name.c_str(), recording, begin, end));
        }
        if (sections.size() > 1) measure("whole", recording, audible.begin, audible.end);
    }

    std::vector<float> music;
    platform::Synth::render(music_recipe(), music);
    print_row("music", static_cast<double>(music.size()) / platform::Audio_clip::frequency,
              Mix_meter::peak(music), Mix_meter::rms(music), 1.0,
              Mix_meter::low_band_share(music, platform::Audio_clip::frequency, low_band_hz));
    for (std::size_t i = 1; i < levels.size(); ++i)
        std::printf("%s is %+.1f dB against %s\n", sections[i].name.c_str(),
                    Mix_meter::to_dbfs(levels[i]) - Mix_meter::to_dbfs(levels[0]),
                    sections[0].name.c_str());
    return 0;
}
