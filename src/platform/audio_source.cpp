/*
 * Keeps a sound's play state and position by arithmetic on the frame time the audio system hands
 * to advance, so both hold even when no device voice was granted. Starting a sound puts the source
 * on the system's playing list and asks for a voice; from then on each update advances the
 * position and pushes the current settings. Stopping, reaching the end, disabling and destruction
 * all meet in end_play, which gives the voice back and leaves the list.
 */
#include "platform/audio_source.h"

#include "platform/audio_clip.h"
#include "platform/audio_system.h"
#include "platform/camera.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Frame times arrive as floats; a sound whose end lies within this much of the clock
// (far below one sample) has ended, so ends land on the frame that reaches them.
constexpr double end_tolerance = 1e-6;

float clamp_pitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, Audio_system::min_pitch, Audio_system::max_pitch);
}

}  // namespace

Audio_source::~Audio_source() {
    // The system's list holds raw pointers, so a source still on it must leave before its memory
    // goes.
    if (state_ != State::stopped || voice_ >= 0) stop();
}

float Audio_source::output_volume() const {
    float gain = std::isfinite(volume) ? volume : 0.0f;
    if (const Audio_system* system = Audio_system::current()) {
        const float kind = music ? system->music_volume : system->sound_volume;
        gain *= std::isfinite(kind) ? std::clamp(kind, 0.0f, 1.0f) : 0.0f;
    }
    // Clamped only after multiplying: volume 2 with a kind volume of 0.25 gives 0.5, not 0.25.
    return std::clamp(gain, 0.0f, 1.0f);
}

float Audio_source::pan() const {
    if (!positional) return 0.0f;
    const Camera* camera = Camera::main();
    if (!camera) return 0.0f;
    return Audio_system::pan_at(camera->world_to_viewport_point(transform().position()).x);
}

void Audio_source::play() {
    begin(0.0);
}

void Audio_source::play_delayed(double seconds) {
    begin(std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
}

void Audio_source::begin(double delay) {
    Audio_system* system = Audio_system::current();
    if (!clip || !system || !is_active_and_enabled()) return;
    // A restart gives its old voice back first, otherwise that voice would keep this source as
    // owner and never return to the pool.
    release_voice(true);
    length_ = clip->length();
    // set_time may have stored this with no clip or for a longer one, so it is fitted to the
    // length just read.
    start_position_ = std::clamp(start_position_, 0.0, length_);
    applied_pitch_ = clamp_pitch(pitch);
    applied_loop_ = loop;
    if (length_ <= 0.0) {
        finish();  // nothing to play
        return;
    }
    system->track(*this);
    voice_ = system->acquire_voice(*this, *clip);
    // A reused voice still carries its last owner's settings, so they are replaced before any
    // sound starts.
    system->push_settings(voice_, output_volume(), applied_pitch_, applied_loop_, pan());
    if (delay > end_tolerance) {
        state_ = State::delayed;
        delay_left_ = delay;
        position_ = 0.0;
        return;
    }
    state_ = State::playing;
    position_ = start_position_;
    start_position_ = 0.0;
    // A non-looping start at the clip's end finishes here, and its voice is already released.
    if (handle_end()) system->start_voice(voice_, position_);
}

void Audio_source::advance(double seconds) {
    if (state_ == State::delayed) {
        delay_left_ -= seconds;
        if (delay_left_ > end_tolerance) return;
        // The delay ended part-way through the frame: the sound has been playing since.
        const double overshoot = std::max(-delay_left_, 0.0);
        delay_left_ = 0.0;
        state_ = State::playing;
        // With 0.010 s of delay left, a 0.016 s frame and pitch 2, the sound starts 0.012 s past
        // its start position.
        position_ = start_position_ + overshoot * applied_pitch_;
        start_position_ = 0.0;
        if (handle_end()) {
            if (Audio_system* system = Audio_system::current())
                system->start_voice(voice_, position_);
        }
        return;
    }
    if (state_ != State::playing) return;
    position_ += seconds * applied_pitch_;
    handle_end();
}

bool Audio_source::handle_end() {
    if (position_ < length_ - end_tolerance) return true;
    if (!applied_loop_) {
        finish();
        return false;
    }
    // Handles several laps at once: length 2 and position 4.5 give 0.5.
    position_ = std::fmod(position_, length_);
    // A position just short of the end survives fmod unchanged, yet counts as the end, so it
    // becomes the start of the next lap.
    if (position_ >= length_ - end_tolerance) position_ = 0.0;
    return true;
}

void Audio_source::apply_settings() {
    applied_pitch_ = clamp_pitch(pitch);
    applied_loop_ = loop;
    if (Audio_system* system = Audio_system::current())
        system->push_settings(voice_, output_volume(), applied_pitch_, applied_loop_, pan());
}

void Audio_source::stop() {
    end_play(true);
}

void Audio_source::finish() {
    end_play(false);
}

void Audio_source::end_play(bool cut_off) {
    release_voice(cut_off);
    state_ = State::stopped;
    position_ = 0.0;
    start_position_ = 0.0;
    delay_left_ = 0.0;
    // Audio_system::update sees the cleared slot after advance and skips apply_settings for a
    // source that just finished.
    if (Audio_system* system = Audio_system::current()) system->untrack(*this);
    slot_ = -1;
}

void Audio_source::release_voice(bool stop_now) {
    if (voice_ < 0) return;
    if (Audio_system* system = Audio_system::current()) {
        if (stop_now)
            system->stop_voice(voice_);
        else
            system->let_voice_finish(voice_);
    }
    // Forgetting the index keeps a second release from putting the same voice in the free list
    // twice.
    voice_ = -1;
}

double Audio_source::time() const {
    return state_ == State::playing ? position_ : start_position_;
}

void Audio_source::set_time(double seconds) {
    if (!std::isfinite(seconds)) return;
    seconds = std::max(seconds, 0.0);
    switch (state_) {
        case State::stopped:
            start_position_ = clip ? std::min(seconds, clip->length()) : seconds;
            break;
        case State::delayed:
            start_position_ = std::min(seconds, length_);
            break;
        case State::playing:
            // A looping seek stays unclamped so handle_end can wrap it: with length 3, 7 becomes
            // 1, while a non-looping sound is cut to 3 and finishes.
            position_ = applied_loop_ ? seconds : std::min(seconds, length_);
            if (handle_end()) {
                if (Audio_system* system = Audio_system::current())
                    system->seek_voice(voice_, position_);
            }
            break;
    }
}

bool Audio_source::audible() const {
    const Audio_system* system = Audio_system::current();
    return state_ != State::stopped && system && system->voice_audible(voice_);
}

void Audio_source::on_enable() {
    if (play_on_enable) play();
}

void Audio_source::on_disable() {
    stop();
}

void Audio_source::on_destroy() {
    stop();
}

}  // namespace platform
