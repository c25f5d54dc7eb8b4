/*
 * Keeps a clip's samples, length and device buffer handle in step as it is loaded, unloaded or
 * moved. Each path that loads samples ends by handing the clip to the current Audio_system, if
 * there is one, for upload. Unloading drops samples and buffer but leaves sample_count_ and the
 * generator, which is what lets the clip be loaded again.
 */
#include "platform/audio_clip.h"

#include "platform/audio_system.h"

#include <cassert>
#include <utility>

namespace platform {

Audio_clip::Audio_clip(std::string clip_name, std::vector<float> samples)
    : name(std::move(clip_name)), samples_(std::move(samples)), loaded_(true) {
    sample_count_ = samples_.size();
    if (Audio_system* system = Audio_system::current()) system->upload(*this);
}

Audio_clip::Audio_clip(std::string clip_name, const std::vector<std::int16_t>& samples)
    : name(std::move(clip_name)), loaded_(true) {
    samples_.resize(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples_[i] = static_cast<float>(samples[i]) / 32768.0f;
    sample_count_ = samples_.size();
    if (Audio_system* system = Audio_system::current()) system->upload(*this);
}

Audio_clip::Audio_clip(std::string clip_name, std::size_t sample_count, Generator generator)
    : name(std::move(clip_name)), sample_count_(sample_count), generator_(std::move(generator)) {}

Audio_clip::Audio_clip(Audio_clip&& other) noexcept
    : name(std::move(other.name)),
      samples_(std::move(other.samples_)),
      sample_count_(other.sample_count_),
      generator_(std::move(other.generator_)),
      loaded_(other.loaded_),
      buffer_(other.buffer_),
      buffer_device_(other.buffer_device_) {
    // The buffer now belongs to this clip; zeroing the other's handle keeps its destructor from
    // releasing it.
    other.samples_.clear();
    other.sample_count_ = 0;
    other.loaded_ = false;
    other.buffer_ = 0;
    other.buffer_device_ = 0;
}

Audio_clip& Audio_clip::operator=(Audio_clip&& other) noexcept {
    if (this == &other) return *this;
    // Must come before the handle is overwritten, or the buffer this clip already had would be
    // lost.
    release_buffer();
    name = std::move(other.name);
    samples_ = std::move(other.samples_);
    sample_count_ = other.sample_count_;
    generator_ = std::move(other.generator_);
    loaded_ = other.loaded_;
    buffer_ = other.buffer_;
    buffer_device_ = other.buffer_device_;
    other.samples_.clear();
    other.sample_count_ = 0;
    other.loaded_ = false;
    other.buffer_ = 0;
    other.buffer_device_ = 0;
    return *this;
}

Audio_clip::~Audio_clip() {
    release_buffer();
}

bool Audio_clip::load_data() {
    if (!loaded_) {
        if (!generator_) return false;
        samples_.assign(sample_count_, 0.0f);
        generator_(samples_);
        // The length is a promise sources already rely on; hold the generator to it.
        assert(samples_.size() == sample_count_ && "generator changed the clip's length");
        // Where asserts are compiled out, a wrong length is cut or padded with silence to the
        // promised count.
        samples_.resize(sample_count_, 0.0f);
        loaded_ = true;
    }
    // Reached for an already loaded clip too, so one loaded while there was no system can still be
    // uploaded.
    if (Audio_system* system = Audio_system::current()) system->upload(*this);
    return true;
}

bool Audio_clip::load_samples(std::vector<float> samples) {
    // Refusing a loaded clip keeps its samples and buffer matched.
    if (loaded_ || samples.size() != sample_count_) return false;
    samples_ = std::move(samples);
    loaded_ = true;
    if (Audio_system* system = Audio_system::current()) system->upload(*this);
    return true;
}

void Audio_clip::unload_data() {
    release_buffer();
    samples_.clear();
    // clear() alone keeps the vector's capacity, so the memory is asked back here.
    samples_.shrink_to_fit();
    loaded_ = false;
}

void Audio_clip::release_buffer() {
    if (buffer_ == 0) return;
    // Called while buffer_ and buffer_device_ are still set, since the system gets only the clip
    // to tell which buffer is meant.
    if (Audio_system* system = Audio_system::current()) system->release_buffer(*this);
    // A buffer of a device already closed went with it.
    buffer_ = 0;
    buffer_device_ = 0;
}

}  // namespace platform
