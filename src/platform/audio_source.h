#pragma once

#include "platform/behaviour.h"

namespace platform {

class Audio_clip;
class Audio_system;

/// Plays one clip at a time. Play state and position follow the audio clock (unscaled
/// frame time), so a sound of length L at pitch p reports playing for exactly L / p
/// seconds, with a device or without. A source plays only while its object is active
/// and it is enabled; disabling it stops it.
///
/// volume, pitch and loop may be changed at any time; while playing, a change takes
/// effect from the next frame on. clip is read when play starts.
class Audio_source final : public Behaviour {
public:
    Audio_source() = default;
    ~Audio_source() override;

    /// The clip to play; not owned, and must outlive the source's use of it.
    Audio_clip* clip = nullptr;
    /// 0..1 (values outside are clamped for the device).
    float volume = 1.0f;
    /// Playback speed; clamped to [Audio_system::min_pitch, Audio_system::max_pitch].
    float pitch = 1.0f;
    /// Starts over at the end, until stopped.
    bool loop = false;
    /// Play whenever the source is enabled.
    bool play_on_enable = false;
    /// Belongs to the music: its volume is scaled by Audio_system::music_volume instead of
    /// sound_volume.
    bool music = false;
    /// Sounds from where its object is on the screen: panned left or right by the object's
    /// x in the main camera's view (Audio_system::pan_at), followed while it plays. Else
    /// (music, the interface) it sits in the middle.
    bool positional = false;

    /// Its place in the stereo field now: -1 hard left, 0 the middle, 1 hard right.
    float pan() const;

    /// The gain the device plays it at: volume times its kind's volume in the system (just
    /// volume without a system), clamped to [0, 1].
    float output_volume() const;

    /// Plays clip from the position set with set_time while stopped (else from the start),
    /// restarting it if it was playing. Does nothing without a clip or while the source is
    /// not active and enabled.
    void play();
    /// As play(), after seconds of unscaled time; is_playing() is true from now on.
    void play_delayed(double seconds);
    /// Stops at once; the position goes back to 0.
    void stop();
    /// True from play (or play_delayed) until the clip has played out; until stopped
    /// when looping.
    bool is_playing() const { return state_ != State::stopped; }
    /// Playback position in seconds of the clip; while stopped or waiting out a delay,
    /// where play will start (normally 0).
    double time() const;
    /// Moves the playback position (clamped to [0, length]; wraps when looping). Set on a
    /// stopped source it is where the next play starts. Moving a non-looping sound to its
    /// end finishes it.
    void set_time(double seconds);
    /// Holds a device voice with sample data, so it is heard while playing; false without
    /// a device, past the voice limit or with the clip's data unloaded (diagnostics).
    bool audible() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Audio_system;

    enum class State { stopped, delayed, playing };

    void begin(double delay);
    /// Advances the clock by seconds with the settings in effect since the last frame.
    void advance(double seconds);
    /// Takes up the current volume, pitch and loop (once per frame and at play).
    void apply_settings();
    /// Wraps a looping position past the end; finishes a sound that reached it. False
    /// when the sound finished.
    bool handle_end();
    /// The sound reached its end.
    void finish();
    /// Back to stopped at position 0; cut_off silences the voice at once (else its tail plays out).
    void end_play(bool cut_off);
    void release_voice(bool stop_now);

    State state_ = State::stopped;
    double position_ = 0.0;
    double start_position_ = 0.0;
    double delay_left_ = 0.0;
    double length_ = 0.0;
    float applied_pitch_ = 1.0f;
    bool applied_loop_ = false;
    int voice_ = -1;
    int slot_ = -1;  // index in the system's playing list, -1 when not in it
};

}  // namespace platform
