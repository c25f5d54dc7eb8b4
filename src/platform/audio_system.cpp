#include "platform/audio_system.h"

#include "platform/audio_source.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // the output limiter's name, where the library has one
#endif

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

Audio_system* current_system = nullptr;
// Every device opening gets its own number, so a clip can tell whether its buffer
// belongs to the device open now (buffer names are reused across devices).
std::uint64_t next_device_serial = 1;

struct Voice {
    ALuint source = 0;
    ALuint buffer = 0;
    Audio_source* owner = nullptr;
    // What the device was last told, to skip calls that change nothing.
    float gain = -1.0f;
    float pitch = -1.0f;
    int looping = -1;
    float pan = 0.0f;  // a new voice sits in the middle
};

/// Requests the output limiter where the device offers it; no attributes (the device's
/// defaults) where it does not, e.g. the browser's OpenAL, which refuses unknown ones.
std::vector<ALCint> context_attributes(ALCdevice* device) {
    std::vector<ALCint> attributes;
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) {
        attributes.push_back(ALC_OUTPUT_LIMITER_SOFT);
        attributes.push_back(ALC_TRUE);
    }
#else
    (void)device;
#endif
    attributes.push_back(0);
    return attributes;
}

/// Puts a voice at offset seconds into its buffer.
void seek_source(ALuint source, ALuint buffer, double offset) {
#ifdef __EMSCRIPTEN__
    // The browser's OpenAL throws on a seek of a stopped source or one past the buffer's
    // end (and a stopped source would start from 0 anyway): rewind it and stay inside.
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) alSourceRewind(source);
    ALint size = 0, bits = 16, channels = 1, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    const int frame_bytes = std::max(1, bits / 8 * channels);
    const double length = frequency > 0 ? static_cast<double>(size / frame_bytes) / frequency : 0.0;
    offset = std::clamp(offset, 0.0, std::max(0.0, length - 0.001));
#else
    (void)buffer;
#endif
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
}

#ifndef __EMSCRIPTEN__
/// ALSA's error handler that prints nothing (its C signature, variadic).
void silent_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

/// A machine without a sound device gets the game's one line about it, not the sound
/// libraries' own: OpenAL Soft logs nothing below its errors-off level, and ALSA (which
/// OpenAL Soft loads, and which prints its probing errors itself) gets a silent handler.
/// A player who set ALSOFT_LOGLEVEL wants those lines, and keeps them.
void quiet_sound_libraries() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The library OpenAL Soft will open, if the system has it; loaded now only to set its
    // handler, and kept loaded so the handler stays set.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using Set_handler = int (*)(Handler);
    if (auto set = reinterpret_cast<Set_handler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(silent_alsa_errors);
}
#endif

}  // namespace

struct Audio_system::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::uint64_t serial = 0;
    std::vector<Voice> voices;
    std::vector<int> free;  // oldest first, so a voice still playing out its tail is reused last
    std::vector<ALuint> buffers;
};

Audio_system::Audio_system(bool use_device) {
    assert(!current_system && "only one Audio_system at a time");
    current_system = this;
    playing_.reserve(max_voices);
#ifndef __EMSCRIPTEN__
    if (use_device) quiet_sound_libraries();
#endif
    if (use_device && !open_device(nullptr))
        std::fprintf(stderr, "spookball: no audio device could be opened; playing silent\n");
}

Audio_system::~Audio_system() {
    library_.clear();
    // Sources outliving the system (not the engine's way) must not reach back into it.
    for (Audio_source* source : playing_) {
        source->state_ = Audio_source::State::stopped;
        source->slot_ = -1;
        source->voice_ = -1;
    }
    playing_.clear();
    close_device();
    if (current_system == this) current_system = nullptr;
}

Audio_system* Audio_system::current() {
    return current_system;
}

float Audio_system::pan_at(float viewport_x) {
    if (!std::isfinite(viewport_x)) return 0.0f;
    return std::clamp(2.0f * viewport_x - 1.0f, -1.0f, 1.0f) * stereo_width;
}

bool Audio_system::output_limited() const {
    if (!device_) return false;
#ifdef ALC_OUTPUT_LIMITER_SOFT
    ALCint limited = ALC_FALSE;
    alcGetIntegerv(device_->device, ALC_OUTPUT_LIMITER_SOFT, 1, &limited);
    return limited == ALC_TRUE;
#else
    return false;
#endif
}

bool Audio_system::open_device(const char* device_name) {
    close_device();
    ALCdevice* device = alcOpenDevice(device_name);
    if (!device) return false;
    const std::vector<ALCint> attributes = context_attributes(device);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = std::make_unique<Device>();
    device_->device = device;
    device_->context = context;
    device_->serial = next_device_serial++;
    device_->voices.reserve(max_voices);
    device_->free.reserve(max_voices);
    applied_volume_ = -1.0f;
    alGetError();
    return true;
}

void Audio_system::close_device() {
    if (!device_) return;
    for (Audio_source* source : playing_)
        source->voice_ = -1;
    for (const Voice& voice : device_->voices) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    if (!device_->buffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(device_->buffers.size()), device_->buffers.data());
    check_errors();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
    device_.reset();
}

void Audio_system::update(double unscaled_seconds) {
    if (!std::isfinite(unscaled_seconds) || unscaled_seconds < 0.0) unscaled_seconds = 0.0;
    // Backwards: a source that finishes leaves the list by swapping with the last entry,
    // which has been advanced already.
    for (std::size_t i = playing_.size(); i-- > 0;) {
        Audio_source* source = playing_[i];
        if (!paused_) source->advance(unscaled_seconds);
        if (source->slot_ >= 0) source->apply_settings();
    }
    if (!device_) return;
    const float gain = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f) * headroom;
    if (gain != applied_volume_) {
        alListenerf(AL_GAIN, gain);
        applied_volume_ = gain;
    }
    check_errors();
}

void Audio_system::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!device_) return;
    if (paused) {
        for (const Voice& voice : device_->voices) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) continue;
            // A voice without an owner is only playing out the tail of a finished sound.
            if (voice.owner)
                alSourcePause(voice.source);
            else
                alSourceStop(voice.source);
        }
    } else {
        for (Audio_source* source : playing_) {
            if (source->state_ != Audio_source::State::playing || source->voice_ < 0) continue;
            const Voice& voice = device_->voices[static_cast<std::size_t>(source->voice_)];
            if (voice.buffer == 0) continue;  // its data was unloaded
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // A voice started during the pause never left its start; put it where the clock is.
            if (state != AL_PAUSED) seek_source(voice.source, voice.buffer, source->position_);
            alSourcePlay(voice.source);
        }
    }
    check_errors();
}

Audio_clip& Audio_system::add_clip(Audio_clip clip) {
    for (auto& kept : library_) {
        if (kept->name == clip.name) {
            *kept = std::move(clip);
            upload(*kept);
            return *kept;
        }
    }
    library_.push_back(std::make_unique<Audio_clip>(std::move(clip)));
    upload(*library_.back());
    return *library_.back();
}

Audio_clip* Audio_system::find_clip(std::string_view name) const {
    for (const auto& kept : library_)
        if (kept->name == name) return kept.get();
    return nullptr;
}

int Audio_system::voice_count() const {
    return device_ ? static_cast<int>(device_->voices.size()) : 0;
}

int Audio_system::voices_in_use() const {
    if (!device_) return 0;
    int count = 0;
    for (const Voice& voice : device_->voices)
        if (voice.owner) ++count;
    return count;
}

int Audio_system::voices_sounding() const {
    if (!device_) return 0;
    int count = 0;
    for (const Voice& voice : device_->voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++count;
    }
    return count;
}

bool Audio_system::buffer_valid(const Audio_clip& clip) const {
    return device_ && clip.buffer_ != 0 && clip.buffer_device_ == device_->serial;
}

void Audio_system::upload(Audio_clip& clip) {
    if (!clip.loaded_) return;
    const bool can_remake = static_cast<bool>(clip.generator_);
    if (device_ && !buffer_valid(clip)) {
        // Let go after an earlier upload (or before a device opened): made again for this one.
        if (clip.samples_.empty() && can_remake && clip.sample_count_ > 0) {
            clip.samples_.assign(clip.sample_count_, 0.0f);
            clip.generator_(clip.samples_);
            clip.samples_.resize(clip.sample_count_, 0.0f);
        }
        if (!clip.samples_.empty()) send_to_device(clip);
    }
    if (release_made_samples && can_remake && (!device_ || buffer_valid(clip))) {
        clip.samples_.clear();
        clip.samples_.shrink_to_fit();
    }
}

void Audio_system::send_to_device(Audio_clip& clip) {
    std::vector<std::int16_t> pcm(clip.samples_.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const float s = std::clamp(clip.samples_[i], -1.0f, 1.0f);
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    check_errors();  // so the checks below see only their own errors
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        ++errors_;
        return;
    }
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), Audio_clip::frequency);
    if (alGetError() != AL_NO_ERROR) {
        ++errors_;
        alDeleteBuffers(1, &buffer);
        return;
    }
    device_->buffers.push_back(buffer);
    clip.buffer_ = buffer;
    clip.buffer_device_ = device_->serial;
}

void Audio_system::release_buffer(Audio_clip& clip) {
    if (!buffer_valid(clip)) return;
    // The device refuses to delete a buffer a voice still holds: take it off them first.
    for (Voice& voice : device_->voices) {
        if (voice.buffer != clip.buffer_) continue;
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.buffer = 0;
    }
    alDeleteBuffers(1, &clip.buffer_);
    auto& buffers = device_->buffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), clip.buffer_), buffers.end());
    check_errors();
}

void Audio_system::track(Audio_source& source) {
    if (source.slot_ >= 0) return;
    source.slot_ = static_cast<int>(playing_.size());
    playing_.push_back(&source);
}

void Audio_system::untrack(Audio_source& source) {
    if (source.slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(source.slot_);
    assert(slot < playing_.size() && playing_[slot] == &source);
    playing_[slot] = playing_.back();
    playing_[slot]->slot_ = source.slot_;
    playing_.pop_back();
    source.slot_ = -1;
}

int Audio_system::acquire_voice(Audio_source& owner, Audio_clip& clip) {
    if (!device_) return -1;
    upload(clip);
    if (!buffer_valid(clip)) return -1;
    int index = -1;
    if (!device_->free.empty()) {
        index = device_->free.front();
        device_->free.erase(device_->free.begin());
    } else if (device_->voices.size() < static_cast<std::size_t>(max_voices)) {
        Voice voice;
        check_errors();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) return -1;  // the device has no more voices
        // The game's sounds are placed only left to right: every voice keeps its place
        // relative to the listener, in front of it (the middle), without falling off with
        // distance.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
        index = static_cast<int>(device_->voices.size());
        device_->voices.push_back(voice);
    } else {
        return -1;
    }
    Voice& voice = device_->voices[static_cast<std::size_t>(index)];
    alSourceStop(voice.source);
    if (voice.buffer != clip.buffer_) {
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(clip.buffer_));
        voice.buffer = clip.buffer_;
    }
    voice.owner = &owner;
    return index;
}

void Audio_system::start_voice(int index, double offset) {
    if (!device_ || index < 0) return;
    Voice& voice = device_->voices[static_cast<std::size_t>(index)];
    if (voice.buffer == 0) return;  // its data was unloaded
    if (offset > 0.0) seek_source(voice.source, voice.buffer, offset);
    // While paused the voice stays silent; set_paused(false) starts it from the clock.
    if (!paused_) alSourcePlay(voice.source);
}

void Audio_system::seek_voice(int index, double offset) {
    if (!device_ || index < 0) return;
    Voice& voice = device_->voices[static_cast<std::size_t>(index)];
    if (voice.buffer == 0) return;
    seek_source(voice.source, voice.buffer, std::max(offset, 0.0));
}

bool Audio_system::voice_audible(int index) const {
    if (!device_ || index < 0) return false;
    return device_->voices[static_cast<std::size_t>(index)].buffer != 0;
}

void Audio_system::stop_voice(int index) {
    if (!device_ || index < 0) return;
    Voice& voice = device_->voices[static_cast<std::size_t>(index)];
    alSourceStop(voice.source);
    voice.owner = nullptr;
    device_->free.push_back(index);
}

void Audio_system::let_voice_finish(int index) {
    if (!device_ || index < 0) return;
    Voice& voice = device_->voices[static_cast<std::size_t>(index)];
    voice.owner = nullptr;
    device_->free.push_back(index);
}

void Audio_system::push_settings(int index, float gain, float pitch, bool looping, float pan) {
    if (!device_ || index < 0) return;
    Voice& voice = device_->voices[static_cast<std::size_t>(index)];
    gain = std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f);
    if (gain != voice.gain) {
        alSourcef(voice.source, AL_GAIN, gain);
        voice.gain = gain;
    }
    if (pitch != voice.pitch) {
        alSourcef(voice.source, AL_PITCH, pitch);
        voice.pitch = pitch;
    }
    const int loop_flag = looping ? 1 : 0;
    if (loop_flag != voice.looping) {
        alSourcei(voice.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        voice.looping = loop_flag;
    }
    pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    if (pan != voice.pan) {
        // A mono voice is panned by its direction from the listener: pan 1 is a quarter
        // turn to the right, in front of the listener, at the distance that keeps its gain.
        const float angle = pan * 1.57079633f;
        alSource3f(voice.source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
        voice.pan = pan;
    }
}

void Audio_system::check_errors() {
    if (alGetError() != AL_NO_ERROR) ++errors_;
}

}  // namespace platform
