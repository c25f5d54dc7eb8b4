#pragma once

#include "core/timer.h"
#include "platform/behaviour.h"

namespace platform {
class Audio_source;
}

/// The sound player behind nearly every sound: one audio source played with a slightly
/// random pitch each time, volume fades over a number of frames, an optional fixed-interval
/// repeat and an optional second sound (a button's release after its press). Fades and
/// repeats run on scaled frame-clock timers (they stand still during freeze frames) and are
/// applied in late_update.
class Sound_player final : public platform::Behaviour {
public:
    /// The main sound; when unset at awake, the source on this object.
    platform::Audio_source* audio = nullptr;
    /// Width of the random pitch range centred on start_pitch.
    float pitch_variance = 0.12f;
    /// The second sound; when unset at awake, the source on the child named "second_sound".
    platform::Audio_source* second_sound = nullptr;
    /// Earliest start of the second sound after the main sound started, in seconds.
    float second_delay = 0.0f;
    /// Replay the main sound every repeat_time frames.
    bool repeat = false;
    int repeat_time = 0;
    /// Full volume of the main sound; negative (the default) takes the source's volume as
    /// the scene set it, at awake.
    float max_volume = -1.0f;
    /// The source's pitch at awake.
    float start_pitch = 1.0f;
    Timer fade_timer;
    Timer repeat_timer;
    /// The running or last fade is a fade-in.
    bool fade_in = false;
    /// A fade-out was asked for while a fade ran; it starts when a fade-in ends.
    bool fade_out_after_in = false;

    /// Finds the sources when not set, takes max_volume and start_pitch from the source.
    void awake() override;
    /// A source that plays by itself on enabling gets a random pitch.
    void on_enable() override;
    /// Advances fades and repeats after every update of the frame.
    void late_update() override;

    /// Pitch of audio = start_pitch − pitch_variance / 2 + a random draw in [0, variance].
    void set_pitch();
    /// set_pitch, then plays audio from the start; starts the repeat interval when repeat.
    void play();
    /// Fades out over frames and then stops (and ends repeating). While a fade runs, only
    /// remembers the request (see fade_out_after_in).
    void start_fade(int frames);
    /// Plays audio (pitch unchanged) and fades it in from silence over frames.
    void start_fade_in(int frames);
    /// Volume of audio back to max_volume.
    void reset_volume();
    /// Plays second_sound now when audio is silent, else second_delay after audio started
    /// (at once when that moment has passed).
    void queue_second();
};
