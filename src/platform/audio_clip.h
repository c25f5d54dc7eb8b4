#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Audio_system;

/// A mono sound at Audio_clip::frequency samples per second. Its sample data can be
/// unloaded and loaded again; its length stays known either way, so sources keep exact
/// timing with the data gone (they just play silent). With an audio device the data also
/// lives in a device buffer, made when the data is loaded or first played.
///
/// Sources hold plain pointers to clips: a clip must outlive every source that uses it
/// and must not be moved while one does. Clips kept in Audio_system's library satisfy this.
class Audio_clip final {
public:
    static constexpr int frequency = 44100;

    /// Makes the sample data of a clip; it must fill exactly the clip's sample count.
    using Generator = std::function<void(std::vector<float>& samples)>;

    Audio_clip() = default;
    /// A loaded clip from float samples in [-1, 1]. Once unloaded it cannot be reloaded.
    Audio_clip(std::string name, std::vector<float> samples);
    /// A loaded clip from 16-bit samples. Once unloaded it cannot be reloaded.
    Audio_clip(std::string name, const std::vector<std::int16_t>& samples);
    /// A clip of sample_count samples whose data generator makes on every load_data().
    /// It starts unloaded.
    Audio_clip(std::string name, std::size_t sample_count, Generator generator);
    Audio_clip(const Audio_clip&) = delete;
    Audio_clip& operator=(const Audio_clip&) = delete;
    Audio_clip(Audio_clip&& other) noexcept;
    Audio_clip& operator=(Audio_clip&& other) noexcept;
    /// Frees the data and the device buffer.
    ~Audio_clip();

    std::string name;

    /// Number of samples, loaded or not.
    std::size_t sample_count() const { return sample_count_; }
    /// Length in seconds, loaded or not.
    double length() const { return static_cast<double>(sample_count_) / frequency; }
    bool loaded() const { return loaded_; }
    /// Makes the data available (and the device buffer, with a device). True when loaded
    /// afterwards; false for an unloaded clip that has no generator. Not for per-frame use.
    bool load_data();
    /// Loads an unloaded clip with the samples its generator would make (kept or made
    /// elsewhere, e.g. on another thread). False, the clip unchanged, when it is loaded or
    /// the count is not the clip's.
    bool load_samples(std::vector<float> samples);
    /// Frees the sample data and the device buffer. Sources playing the clip go silent
    /// but keep their timing.
    void unload_data();
    /// The samples; empty while unloaded, and for a synthesised clip whose samples its
    /// system let go (Audio_system::release_made_samples).
    const std::vector<float>& samples() const { return samples_; }

private:
    friend class Audio_system;

    void release_buffer();

    std::vector<float> samples_;
    std::size_t sample_count_ = 0;
    Generator generator_;
    bool loaded_ = false;
    // The device buffer and the device opening it belongs to (0: none).
    unsigned buffer_ = 0;
    std::uint64_t buffer_device_ = 0;
};

}  // namespace platform
