#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace platform {

class Audio_source;

/// The engine's sound output. Every playing source runs on a clock that the engine
/// advances once per frame with the unscaled frame time, so play state and playback
/// position are exact, and the same, with or without a device. With a device (OpenAL)
/// the sources also sound, on a pool of device voices.
///
/// Without a device (headless runs, or none could be opened) everything runs silent.
/// One Audio_system exists at a time; the Engine owns it.
class Audio_system final {
public:
    /// Device voices at most; a play that finds none free runs silent.
    static constexpr int max_voices = 64;
    /// Pitch is clamped to this range (the device cannot play at pitch 0).
    static constexpr float min_pitch = 0.01f;
    static constexpr float max_pitch = 8.0f;

    /// The mix bus: everything is summed at this gain under the master volume, leaving
    /// room for sounds that pile up; the device's output limiter (where it has one) catches
    /// the rest, so the output never clips, at any volume setting.
    static constexpr float headroom = 0.6f;
    /// How wide positional sounds spread: one at the screen's edge is panned this far
    /// towards a hard pan (1), so it is heard on that side and still on the other.
    static constexpr float stereo_width = 0.3f;
    /// The pan of a positional sound at viewport_x (0 the left edge, 1 the right; beyond
    /// the screen counts as its edge): from -stereo_width to stereo_width, 0 in the middle.
    static float pan_at(float viewport_x);

    /// Opens the default device when use_device is set; silent when none opens.
    explicit Audio_system(bool use_device);
    Audio_system(const Audio_system&) = delete;
    Audio_system& operator=(const Audio_system&) = delete;
    /// Frees the library's clips, every device voice and buffer, and closes the device.
    ~Audio_system();

    /// The live audio system, or nullptr.
    static Audio_system* current();

    /// Opens the named device (nullptr: the default one), closing the open one first.
    /// False, and silent, when it cannot. Sources already playing go on silent.
    bool open_device(const char* device_name = nullptr);
    /// Closes the device, if any: from here on everything runs silent.
    void close_device();
    bool has_device() const { return device_ != nullptr; }
    /// The open device limits its output's peaks (OpenAL Soft's output limiter).
    bool output_limited() const;

    /// Master volume in [0, 1], applied at the next update; the listener's gain is it times
    /// headroom.
    float volume = 1.0f;
    /// Volumes of the two kinds of sources in [0, 1]: sound effects, and the sources marked
    /// Audio_source::music. They multiply each source's own volume from the next update on
    /// (the player's volume settings).
    float sound_volume = 1.0f;
    float music_volume = 1.0f;
    /// When set, clips that can make their data again (synthesised ones) let their samples
    /// go once the device holds them, or at once without a device (nothing plays them),
    /// and make them again should a device need them later. Off by default: headless runs,
    /// tests and tools read the samples. Windowed runs set it, to keep one copy of a sound.
    bool release_made_samples = false;

    /// Pauses (true) or resumes (false) all sound, for the app going to the background and
    /// coming back. While paused the audio clock stands still: playing sources keep their
    /// position and delayed ones their delay, device voices are paused, and a source played
    /// meanwhile waits at its start. On resume every source goes on from where it was.
    /// Engine::set_paused calls it.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    /// Advances every playing source by unscaled_seconds (negative or non-finite counts
    /// as 0; nothing advances while paused), then hands changed volumes, pitches and loop flags to
    /// the device. Called once per frame by the engine, before any behaviour runs.
    void update(double unscaled_seconds);

    /// Keeps clip for the life of the system and returns it (its address stays put). A
    /// clip of the same name is replaced in place, so pointers to it stay valid.
    Audio_clip& add_clip(Audio_clip clip);
    /// The library's clip of that name, or nullptr.
    Audio_clip* find_clip(std::string_view name) const;

    /// Sources playing or waiting out a delay.
    std::size_t playing_count() const { return playing_.size(); }
    /// Device voices made so far (0 without a device).
    int voice_count() const;
    /// Device voices held by a source.
    int voices_in_use() const;
    /// Device voices the device reports as sounding.
    int voices_sounding() const;
    /// Device errors seen so far; stays 0 unless the engine misuses the device.
    int error_count() const { return errors_; }

private:
    friend class Audio_clip;
    friend class Audio_source;
    struct Device;

    // Clips.
    void upload(Audio_clip& clip);
    void send_to_device(Audio_clip& clip);
    void release_buffer(Audio_clip& clip);
    bool buffer_valid(const Audio_clip& clip) const;

    // Sources.
    void track(Audio_source& source);
    void untrack(Audio_source& source);
    /// A stopped voice with clip's data attached and owner's settings, or -1.
    int acquire_voice(Audio_source& owner, Audio_clip& clip);
    void start_voice(int voice, double offset);
    void seek_voice(int voice, double offset);
    bool voice_audible(int voice) const;
    /// Stops the voice at once and returns it to the pool.
    void stop_voice(int voice);
    /// Returns the voice of a sound that reached its end; its last samples play out.
    void let_voice_finish(int voice);
    void push_settings(int voice, float gain, float pitch, bool looping, float pan);
    void check_errors();

    std::unique_ptr<Device> device_;
    std::vector<Audio_source*> playing_;
    std::vector<std::unique_ptr<Audio_clip>> library_;
    float applied_volume_ = -1.0f;
    int errors_ = 0;
    bool paused_ = false;
};

}  // namespace platform
