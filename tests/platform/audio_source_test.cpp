#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "support/harness.h"

using platform::Audio_clip;
using platform::Audio_source;
using platform::Game_object;

namespace {

constexpr double frame = 1.0 / 60.0;

/// A half-second clip made by a generator, so it can be unloaded and loaded again.
Audio_clip half_second_clip() {
    return Audio_clip("half_second", 22050, [](std::vector<float>& samples) {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    });
}

class Audio_source_test : public ::testing::Test {
protected:
    Audio_source& make_source(Game_object* parent = nullptr) {
        Game_object& object = h.scene->create("sound", parent ? &parent->transform() : nullptr);
        Audio_source& source = object.add<Audio_source>();
        source.clip = &clip;
        return source;
    }

    /// Frames of the given length until the source stops; -1 if it plays past limit.
    int frames_until_stopped(Audio_source& source, double seconds, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            h.frames(1, seconds);
            if (!source.is_playing()) return i;
        }
        return -1;
    }

    Audio_clip clip = half_second_clip();
    test::Harness h;
};

TEST_F(Audio_source_test, PlayStateLastsClipLengthOverPitchAfterAnyDelay) {
    struct Case {
        double delay;
        float pitch;
        double frame_seconds;
        int frames;  // the first frame at which the source no longer plays
    };
    const Case cases[] = {
        {0.0, 1.0f, frame, 30},
        {0.0, 2.0f, frame, 15},
        {0.0, 0.5f, frame, 60},
        {0.0, 0.7f, frame, 43},       // 42.86 frames of sound
        {0.0, 1.5f, 1.0 / 30.0, 10},  // lands exactly on a frame
        {0.0, 1.25f, 1.0 / 50.0, 20},
        {0.0, 1.0f, 0.1, 5},
        {0.0, 1.0f, 1.0 / 144.0, 72},
        {0.0, 100.0f, frame, 4},  // pitch clamped to 8: 3.75 frames
        {0.0, 0.0f, 0.5, 100},    // pitch clamped to 0.01: 50 s, never stuck
        {0.25, 1.0f, frame, 45},  // the delay is not scaled by pitch
        {0.25, 2.0f, frame, 30},
        {0.26, 1.0f, frame, 46},  // the delay ends mid-frame: 0.76 s
                                  // in all
        {0.1, 1.0f, 1.0 / 30.0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " pitch " << c.pitch << " frame "
                                        << c.frame_seconds);
        Audio_source& source = make_source();
        source.pitch = c.pitch;
        if (c.delay > 0.0)
            source.play_delayed(c.delay);
        else
            source.play();
        EXPECT_TRUE(source.is_playing());
        EXPECT_EQ(frames_until_stopped(source, c.frame_seconds), c.frames);
        EXPECT_EQ(source.time(), 0.0);
        EXPECT_EQ(h.engine.audio().playing_count(), 0u);
    }
}

TEST_F(Audio_source_test, TimeScaleDoesNotSlowSound) {
    for (float scale : {0.0f, 0.25f, 3.0f}) {
        SCOPED_TRACE(scale);
        platform::Time::time_scale = scale;
        Audio_source& source = make_source();
        source.play();
        EXPECT_EQ(frames_until_stopped(source, frame), 30);
    }
}

TEST_F(Audio_source_test, TimeAdvancesWithPitchAndCanBeMoved) {
    Audio_source& source = make_source();
    source.pitch = 1.5f;
    source.play();
    EXPECT_EQ(source.time(), 0.0);
    h.frames(12);
    EXPECT_NEAR(source.time(), 0.3, 1e-6);

    source.pitch = 1.0f;
    source.set_time(0.45);
    EXPECT_NEAR(source.time(), 0.45, 1e-9);
    EXPECT_EQ(frames_until_stopped(source, frame), 3);

    // Set while stopped: the next play starts there.
    source.set_time(0.4);
    EXPECT_NEAR(source.time(), 0.4, 1e-9);
    source.play();
    EXPECT_NEAR(source.time(), 0.4, 1e-9);
    EXPECT_EQ(frames_until_stopped(source, frame), 6);

    source.play();
    source.set_time(-1.0);
    EXPECT_EQ(source.time(), 0.0);
    source.set_time(0.6);  // past the end of a sound that does not loop
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(Audio_source_test, PitchChangeCountsOnceTheDeviceHasIt) {
    // A change made during a frame reaches the device at the start of the next one; the
    // clock follows the device, so the frame in between still ran at the old pitch.
    Audio_source& source = make_source();
    source.play();
    h.frames(10);
    source.pitch = 2.0f;
    h.frames(1);
    EXPECT_NEAR(source.time(), 11.0 / 60.0, 1e-6);
    h.frames(1);
    EXPECT_NEAR(source.time(), 13.0 / 60.0, 1e-6);
    // 0.5 - 13/60 s of clip left at double speed: 8.5 frames.
    EXPECT_EQ(frames_until_stopped(source, frame), 9);
}

TEST_F(Audio_source_test, PlayWhilePlayingRestartsFromTheStart) {
    Audio_source& source = make_source();
    source.play();
    h.frames(20);
    source.play();
    EXPECT_EQ(source.time(), 0.0);
    EXPECT_EQ(frames_until_stopped(source, frame), 30);
    EXPECT_EQ(h.engine.audio().playing_count(), 0u);
}

TEST_F(Audio_source_test, StopEndsPlayAtOnceAlsoDuringADelay) {
    Audio_source& source = make_source();
    source.play();
    h.frames(5);
    source.stop();
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(source.time(), 0.0);

    source.play_delayed(0.1);
    h.frames(3);
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(source.time(), 0.0);  // still waiting
    source.stop();
    h.frames(30);  // well past the delay: it never starts
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(h.engine.audio().playing_count(), 0u);
}

TEST_F(Audio_source_test, PlayDuringADelayStartsAtOnce) {
    Audio_source& source = make_source();
    source.play_delayed(1.0);
    h.frames(2);
    source.play();
    EXPECT_EQ(frames_until_stopped(source, frame), 30);
}

TEST_F(Audio_source_test, ZeroOrNegativeDelayPlaysAtOnce) {
    for (double delay : {0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(delay);
        Audio_source& source = make_source();
        source.play_delayed(delay);
        h.frames(1);
        EXPECT_NEAR(source.time(), frame, 1e-6);
        source.stop();
    }
}

TEST_F(Audio_source_test, LoopPlaysUntilStoppedAndWrapsTime) {
    Audio_source& source = make_source();
    source.loop = true;
    source.play();
    h.frames(100);  // 3⅓ lengths
    ASSERT_TRUE(source.is_playing());
    EXPECT_NEAR(source.time(), std::fmod(100.0 / 60.0, 0.5), 1e-6);

    source.set_time(1.2);
    EXPECT_NEAR(source.time(), 0.2, 1e-9);

    // Turned off, the sound finishes the round it is in: 0.3 s left.
    source.loop = false;
    EXPECT_EQ(frames_until_stopped(source, frame), 18);

    source.loop = true;
    source.play();
    h.frames(500);
    EXPECT_TRUE(source.is_playing());
    source.stop();
    EXPECT_FALSE(source.is_playing());
}

TEST_F(Audio_source_test, SourceStopsWhenItOrAnObjectAboveGoesInactive) {
    enum class Way { disable, deactivate, deactivate_parent, destroy, destroy_parent };
    for (Way way : {Way::disable, Way::deactivate, Way::deactivate_parent, Way::destroy,
                    Way::destroy_parent}) {
        SCOPED_TRACE(static_cast<int>(way));
        Game_object& parent = h.scene->create("parent");
        Audio_source& source = make_source(&parent);
        source.loop = true;
        source.play_delayed(0.05);
        h.frames(10);
        ASSERT_TRUE(source.is_playing());
        switch (way) {
            case Way::disable:
                source.set_enabled(false);
                break;
            case Way::deactivate:
                source.game_object().set_active(false);
                break;
            case Way::deactivate_parent:
                parent.set_active(false);
                break;
            case Way::destroy:
                source.game_object().destroy();
                break;
            case Way::destroy_parent:
                parent.destroy();
                break;
        }
        if (way != Way::destroy && way != Way::destroy_parent) {
            EXPECT_FALSE(source.is_playing());
            source.play();  // an inactive source cannot play
            EXPECT_FALSE(source.is_playing());
        }
        h.frames(3);  // destroyed sources leave the audio clock's list
        EXPECT_EQ(h.engine.audio().playing_count(), 0u);
    }
}

TEST_F(Audio_source_test, PlayOnEnablePlaysOnEveryEnable) {
    Audio_source* source = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        source = &h.scene->create("sound").add<Audio_source>();
        source->clip = &clip;
        source->play_on_enable = true;
        EXPECT_FALSE(source->is_playing());  // not awake yet
    }
    EXPECT_TRUE(source->is_playing());
    h.frames(12);
    source->game_object().set_active(false);
    EXPECT_FALSE(source->is_playing());
    source->game_object().set_active(true);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(frames_until_stopped(*source, frame), 30);

    source->set_enabled(false);
    source->play_on_enable = false;
    source->set_enabled(true);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(Audio_source_test, NothingPlaysWithoutAClipOrWithAnEmptyOne) {
    Audio_source& source = make_source();
    source.clip = nullptr;
    source.play();
    EXPECT_FALSE(source.is_playing());

    Audio_clip empty("empty", std::vector<float>{});
    source.clip = &empty;
    source.play();
    EXPECT_FALSE(source.is_playing());
    source.loop = true;
    source.play_delayed(0.1);
    h.frames(10);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(h.engine.audio().playing_count(), 0u);
}

TEST_F(Audio_source_test, UnloadedClipKeepsItsLengthAndTiming) {
    ASSERT_TRUE(clip.load_data());
    const std::vector<float> original = clip.samples();
    Audio_source& source = make_source();
    source.play();
    h.frames(10);
    clip.unload_data();
    EXPECT_FALSE(clip.loaded());
    EXPECT_TRUE(clip.samples().empty());
    EXPECT_DOUBLE_EQ(clip.length(), 0.5);
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(frames_until_stopped(source, frame), 20);

    // It still plays (silently) for its length while unloaded...
    source.play();
    EXPECT_EQ(frames_until_stopped(source, frame), 30);
    // ... and loads the same data again.
    ASSERT_TRUE(clip.load_data());
    EXPECT_EQ(clip.samples(), original);
}

TEST_F(Audio_source_test, ClipWithoutGeneratorCannotReload) {
    Audio_clip pcm("pcm", std::vector<std::int16_t>{0, 16384, -32768, 32767});
    ASSERT_TRUE(pcm.loaded());
    EXPECT_EQ(pcm.samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
    pcm.unload_data();
    EXPECT_FALSE(pcm.load_data());
    EXPECT_EQ(pcm.sample_count(), 4u);
    EXPECT_DOUBLE_EQ(pcm.length(), 4.0 / 44100.0);
}

TEST_F(Audio_source_test, LibraryClipsStayPutWhenReplaced) {
    auto& audio = h.engine.audio();
    Audio_clip& kept = audio.add_clip(Audio_clip("beep", std::vector<float>(4410, 0.1f)));
    audio.add_clip(Audio_clip("other", std::vector<float>(100, 0.0f)));
    EXPECT_EQ(audio.find_clip("beep"), &kept);
    EXPECT_EQ(audio.find_clip("missing"), nullptr);

    Audio_source& source = make_source();
    source.clip = &kept;
    source.play();
    EXPECT_EQ(frames_until_stopped(source, frame), 6);  // 0.1 s

    // Same name: the data is replaced in place, and sources holding the clip see it.
    Audio_clip& replaced = audio.add_clip(Audio_clip("beep", std::vector<float>(22050, 0.1f)));
    EXPECT_EQ(&replaced, &kept);
    source.play();
    EXPECT_EQ(frames_until_stopped(source, frame), 30);
}

}  // namespace

TEST(Audio_source_volume, EachSourceIsScaledByTheVolumeOfItsKind) {
    test::Harness h;
    Audio_source& effect = h.scene->create("effect").add<Audio_source>();
    Audio_source& track = h.scene->create("track").add<Audio_source>();
    track.music = true;
    platform::Audio_system& audio = h.engine.audio();
    const struct {
        float own, sound, music;
        float effect_gain, track_gain;
    } cases[] = {
        {0.8f, 1.0f, 1.0f, 0.8f, 0.8f},   // the volumes of a fresh install change nothing
        {0.8f, 0.25f, 1.0f, 0.2f, 0.8f},  // the sound volume leaves the music alone
        {0.8f, 1.0f, 0.0f, 0.8f, 0.0f},   // and the music volume the sounds
        {1.0f, 2.0f, -1.0f, 1.0f, 0.0f},  // out of range: clamped, never above full
        {0.5f, NAN, 0.5f, 0.0f, 0.25f},   // a broken volume is silence, not noise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " " << c.sound << " " << c.music);
        effect.volume = track.volume = c.own;
        audio.sound_volume = c.sound;
        audio.music_volume = c.music;
        EXPECT_FLOAT_EQ(effect.output_volume(), c.effect_gain);
        EXPECT_FLOAT_EQ(track.output_volume(), c.track_gain);
    }
}
