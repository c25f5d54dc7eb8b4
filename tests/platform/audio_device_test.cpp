/*
 * Plays sources on OpenAL Soft devices and checks what is left of playback when no device opens.
 * The fixtures build an engine and a half-second clip; the tests start sources on it, step frames
 * and compare two separate answers: the play state, which follows the frame clock, and the voices,
 * which need a device. The later fixture builds its engine with headless off and keeps what was
 * printed on stderr meanwhile. Drivers are chosen through an environment variable, which must be
 * set before OpenAL Soft starts in the process.
 */
#include <gtest/gtest.h>

#include <AL/al.h>
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/file_test_support.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "support/harness.h"
#include "support/required.h"

using platform::Audio_clip;
using platform::Audio_source;

namespace {

constexpr double frame = 1.0 / 60.0;

/// Runs the real device code on OpenAL Soft's "No Output" device, which mixes like a
/// sound card but needs none. Each test runs in its own process (CTest), so choosing
/// the backend here comes before the library starts.
class Audio_device : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        h = std::make_unique<test::Harness>();
        if (!h->engine.audio().open_device("No Output"))
            SPOOKBALL_SKIP_WITHOUT("audio_device", "OpenAL Soft's null device does not open");
        // 22050 samples at 44100 Hz are 0.5 s, or 30 frames, and the frame counts in the tests
        // rest on that. The sign flips every 50 samples: 0 to 49 are -0.3, 50 to 99 are 0.3. Being
        // made by a generator, the clip can be loaded again after unload_data().
        clip = std::make_unique<Audio_clip>("tone", 22050, [](std::vector<float>& s) {
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = (i / 50) % 2 ? 0.3f : -0.3f;
        });
        ASSERT_TRUE(clip->load_data());
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so the harness may be
        // missing or have no device, and then there are no device errors to count.
        if (h && h->engine.audio().has_device()) {
            EXPECT_EQ(h->engine.audio().error_count(), 0);
        }
    }

    platform::Audio_system& audio() { return h->engine.audio(); }
    Audio_source& make_source() {
        // The source holds a plain pointer to the fixture's clip, so sources made here share one
        // clip and own none of it.
        Audio_source& source = h->scene->create("sound").add<Audio_source>();
        source.clip = clip.get();
        return source;
    }
    int frames_until_stopped(Audio_source& source) {
        // The limit turns a source that never stops, such as a looping one, into -1 and a failed
        // comparison instead of a hung test.
        for (int i = 1; i <= 10000; ++i) {
            h->frames(1, frame);
            if (!source.is_playing()) return i;
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the clip goes first, while the engine still
    // exists.
    std::unique_ptr<test::Harness> h;
    std::unique_ptr<Audio_clip> clip;
};

TEST_F(Audio_device, VoicesSoundWhilePlayingAndStopWithTheSource) {
    Audio_source& source = make_source();
    source.play();
    EXPECT_TRUE(source.audible());
    EXPECT_EQ(audio().voices_sounding(), 1);
    h->frames(5);
    EXPECT_EQ(audio().voices_sounding(), 1);
    source.stop();
    EXPECT_FALSE(source.audible());
    EXPECT_EQ(audio().voices_sounding(), 0);
    // Stopping must hand the voice back for reuse, not merely quiet it.
    EXPECT_EQ(audio().voices_in_use(), 0);
}

TEST_F(Audio_device, DeviceKeepsTheSameReportedTiming) {
    Audio_source& source = make_source();
    source.pitch = 0.7f;
    source.play();
    // The sound lasts 42.86 frames at this pitch, so frame 43 is the first to find it stopped.
    // Having a device must not shift that count.
    EXPECT_EQ(frames_until_stopped(source), 43);
    source.pitch = 1.0f;
    source.play_delayed(0.26);
    EXPECT_EQ(frames_until_stopped(source), 46);
}

TEST_F(Audio_device, DelayedPlayStaysQuietUntilItsTime) {
    Audio_source& source = make_source();
    source.play_delayed(0.1);
    EXPECT_EQ(audio().voices_sounding(), 0);
    // Five frames are 0.083 s, still short of the 0.1 s delay; the sixth reaches it and the voice
    // starts.
    h->frames(5);
    EXPECT_EQ(audio().voices_sounding(), 0);
    h->frames(1);
    EXPECT_EQ(audio().voices_sounding(), 1);
}

TEST_F(Audio_device, VoicesAreReusedOnceWarm) {
    std::vector<Audio_source*> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(&make_source());
    for (int round = 0; round < 20; ++round) {
        for (Audio_source* source : sources)
            source->play();
        h->frames(2);
        // Odd rounds stop the sources and even rounds leave them playing, so the next play() is a
        // restart. Both ways of ending a play have to give voices back: the bound of 16 allows two
        // for each of the 8 sources, however many rounds run.
        if (round % 2) {
            for (Audio_source* source : sources)
                source->stop();
        }
        EXPECT_LE(audio().voice_count(), 16) << "round " << round;
    }
    const int warm = audio().voice_count();
    for (int round = 0; round < 20; ++round) {
        for (Audio_source* source : sources)
            source->play();
        // 40 frames outlast the 30 of the clip, so here voices come free by playing out, without
        // stop(). The count must not grow past the warm one.
        h->frames(40);  // all play out
    }
    EXPECT_EQ(audio().voice_count(), warm);
}

TEST_F(Audio_device, PlaysBeyondTheVoiceLimitRunSilentButTimed) {
    std::vector<Audio_source*> sources;
    // Six more sources than there are voices. The last one started gets none, yet play() still
    // succeeds and its clock runs.
    const int count = platform::Audio_system::max_voices + 6;
    for (int i = 0; i < count; ++i) {
        sources.push_back(&make_source());
        sources.back()->play();
    }
    EXPECT_EQ(audio().voice_count(), platform::Audio_system::max_voices);
    EXPECT_FALSE(sources.back()->audible());
    EXPECT_TRUE(sources.back()->is_playing());
    // After 29 frames 0.483 s have passed and nothing may have ended; the 30th ends the plays with
    // and without a voice together.
    h->frames(29);
    for (Audio_source* source : sources)
        EXPECT_TRUE(source->is_playing());
    h->frames(1);
    for (Audio_source* source : sources)
        EXPECT_FALSE(source->is_playing());
}

TEST_F(Audio_device, UnloadingWhilePlayingSilencesButKeepsTiming) {
    Audio_source& source = make_source();
    source.play();
    h->frames(10);
    clip->unload_data();
    EXPECT_FALSE(source.audible());
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(audio().voices_sounding(), 0);
    // 10 of the 30 frames were played before the unload, so 20 remain.
    EXPECT_EQ(frames_until_stopped(source), 20);

    ASSERT_TRUE(clip->load_data());
    source.play();
    EXPECT_TRUE(source.audible());
    EXPECT_EQ(audio().voices_sounding(), 1);
}

TEST_F(Audio_device, ClipDestroyedMidPlayOnlySilencesItsSources) {
    Audio_source& source = make_source();
    // Looping gives the play state no end of its own, so after 100 frames, over three clip
    // lengths, only a wrong reaction to the lost clip could have stopped it.
    source.loop = true;
    source.play();
    h->frames(3);
    clip.reset();
    EXPECT_FALSE(source.audible());
    h->frames(100);
    EXPECT_TRUE(source.is_playing());
}

TEST_F(Audio_device, MasterVolumeOverTheHeadroomIsTheListenerGainAndTheOutputIsLimited) {
    audio().volume = 0.25f;
    // The volume is a plain field, so a frame has to run before the listener gain is read back
    // from OpenAL.
    h->frames(1);
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f * platform::Audio_system::headroom);
    audio().volume = 3.0f;
    h->frames(1);
    alGetListenerf(AL_GAIN, &gain);
    // A volume of 3 counts as 1, which leaves exactly the headroom factor.
    EXPECT_FLOAT_EQ(gain, platform::Audio_system::headroom);
    EXPECT_TRUE(audio().output_limited());
}

TEST_F(Audio_device, ClosingTheDeviceMidPlayGoesSilent) {
    Audio_source& source = make_source();
    audio().add_clip(Audio_clip("kept", std::vector<float>(4410, 0.2f)));
    source.play();
    h->frames(5);
    audio().close_device();
    EXPECT_FALSE(audio().has_device());
    EXPECT_FALSE(source.audible());
    // 5 frames ran on the device, and the other 25 pass without one.
    EXPECT_EQ(frames_until_stopped(source), 25);

    // A new device takes the clips up again at their next play.
    ASSERT_TRUE(audio().open_device("No Output"));
    source.clip = audio().find_clip("kept");
    source.play();
    EXPECT_TRUE(source.audible());
    source.clip = clip.get();
    source.play();
    EXPECT_TRUE(source.audible());
}

TEST_F(Audio_device, MadeSamplesLetGoOnceOnTheDeviceAreMadeAgainForANewOne) {
    audio().release_made_samples = true;
    // A copy, because the generator below reads it by reference each time the data is made,
    // including for the second device.
    std::vector<float> original = clip->samples();
    ASSERT_FALSE(original.empty());
    Audio_clip& made = audio().add_clip(Audio_clip(
        "made", clip->sample_count(), [&original](std::vector<float>& s) { s = original; }));
    ASSERT_TRUE(made.load_data());
    EXPECT_TRUE(made.samples().empty()) << "the device holds them";
    EXPECT_TRUE(made.loaded());
    Audio_clip& pcm = audio().add_clip(Audio_clip("pcm", std::vector<float>(4410, 0.2f)));
    // This clip was built from a vector and has no generator, so dropping its samples would lose
    // them for good.
    EXPECT_EQ(pcm.samples().size(), 4410u) << "samples that cannot be made again stay";

    Audio_source& source = make_source();
    source.clip = &made;
    source.play();
    EXPECT_TRUE(source.audible());
    audio().close_device();
    EXPECT_TRUE(made.samples().empty()) << "without a device nothing plays them";
    ASSERT_TRUE(audio().open_device("No Output"));
    source.play();
    EXPECT_TRUE(source.audible()) << "made again for the new device's buffer";
    EXPECT_TRUE(made.samples().empty());
    h->frames(3);
    EXPECT_EQ(audio().voices_sounding(), 1);
}

// ---- The engine of a windowed run, which opens the default device by itself ----

/// OpenAL Soft reads its driver list once per process; CTest runs each test alone.
bool drivers_chosen(const char* drivers) {
    // Set by the first call in the process and kept: after "null", a call with "no_such_driver"
    // returns false and that test skips.
    static const std::string first = drivers;
    return first == drivers;
}

class Audio_default_device : public ::testing::Test {
protected:
    /// Starts an engine with headless off, OpenAL Soft limited to these drivers; what it
    /// said on stderr is kept.
    void start(const char* drivers) {
        setenv("ALSOFT_DRIVERS", drivers, 1);
        // The capture covers only the engine's construction. It works on the file descriptor, so
        // lines written by the C libraries are caught too.
        testing::internal::CaptureStderr();
        engine = std::make_unique<platform::Engine>(platform::Engine_config{{}, false});
        said = testing::internal::GetCapturedStderr();
        scene = &engine->scenes().create_scene("test");
        clip = std::make_unique<Audio_clip>("tone", 22050, [](std::vector<float>& s) {
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = (i / 50) % 2 ? 0.3f : -0.3f;
        });
        // A failure here returns from start() only; the calling test goes on.
        ASSERT_TRUE(clip->load_data());
    }
    Audio_source& make_source() {
        Audio_source& source = scene->create("sound").add<Audio_source>();
        source.clip = clip.get();
        return source;
    }
    int frames_until_stopped(Audio_source& source) {
        for (int i = 1; i <= 10000; ++i) {
            engine->frame(frame);
            if (!source.is_playing()) return i;
        }
        return -1;
    }

    std::unique_ptr<platform::Engine> engine;
    // Owned by the engine, so it is valid only as long as the engine is.
    platform::Scene* scene = nullptr;
    std::unique_ptr<Audio_clip> clip;
    std::string said;
};

TEST_F(Audio_default_device, AWindowedRunOpensTheDefaultDeviceAndSounds) {
    if (!drivers_chosen("null")) GTEST_SKIP() << "needs a process of its own (CTest gives one)";
    start("null");
    if (!engine->audio().has_device())
        SPOOKBALL_SKIP_WITHOUT("audio_device", "OpenAL Soft's default device does not open");
    EXPECT_EQ(said, "") << "a device opened: nothing to report";
    Audio_source& source = make_source();
    source.play();
    EXPECT_TRUE(source.audible());
    EXPECT_EQ(engine->audio().voices_sounding(), 1);
    source.stop();
    EXPECT_EQ(engine->audio().voices_sounding(), 0);
    EXPECT_EQ(engine->audio().error_count(), 0);
}

TEST_F(Audio_default_device, WithNoDeviceTheRunSaysSoOnceAndPlaysSilentOnTheSameClock) {
    if (!drivers_chosen("no_such_driver"))
        GTEST_SKIP() << "needs a process of its own (CTest gives one)";
    // An unknown driver name makes opening fail even on a machine that has a sound card.
    start("no_such_driver");
    EXPECT_FALSE(engine->audio().has_device());
    EXPECT_EQ(said, "spookball: no audio device could be opened; playing silent\n");
    // The half-second tone lasts what it lasts on a device: 0.5 / 0.7 s is 43 frames, and
    // 0.26 s of delay and 0.5 s of play end in frame 46.
    Audio_source& source = make_source();
    source.pitch = 0.7f;
    source.play();
    EXPECT_FALSE(source.audible());
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(frames_until_stopped(source), 43);
    source.pitch = 1.0f;
    source.play_delayed(0.26);
    EXPECT_EQ(frames_until_stopped(source), 46);
    EXPECT_EQ(engine->audio().voices_sounding(), 0);
}

// The sound libraries' own lines: a system whose ALSA finds no device (an empty ALSA
// configuration stands in for a machine without a sound card) has ALSA and OpenAL Soft
// report it on stderr in lines of their own; the player sees the game's one line, unless
// they asked OpenAL Soft for its log.
struct Quiet_case {
    const char* name;
    const char* log_level;  // ALSOFT_LOGLEVEL as the player set it, or null
    bool libraries_speak;
};

void PrintTo(const Quiet_case& c, std::ostream* out) {
    *out << c.name;
}

class Audio_without_alsa_device : public Audio_default_device,
                                  public ::testing::WithParamInterface<Quiet_case> {};

TEST_P(Audio_without_alsa_device, TheRunSaysSoInItsOwnLine) {
    // OpenAL Soft reads its log level once per process, too.
    if (!drivers_chosen(GetParam().log_level ? "alsa, logged" : "alsa"))
        GTEST_SKIP() << "needs a process of its own (CTest gives one)";
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "no ALSA library on this system";
    // Only the library's presence matters, so the handle is closed again.
    dlclose(alsa);
    test::Temp_folder folder;
    std::ofstream(folder.at("asound.conf")) << "# no devices\n";
    setenv("ALSA_CONFIG_PATH", folder.at("asound.conf").c_str(), 1);
    if (GetParam().log_level)
        setenv("ALSOFT_LOGLEVEL", GetParam().log_level, 1);
    else
        unsetenv("ALSOFT_LOGLEVEL");
    start("alsa");
    unsetenv("ALSA_CONFIG_PATH");
    ASSERT_FALSE(engine->audio().has_device()) << said;
    const std::string line = "spookball: no audio device could be opened; playing silent\n";
    if (GetParam().libraries_speak) {
        // The libraries' wording is not fixed, so the logged case searches for parts, while the
        // quiet one compares the whole output and allows nothing extra.
        EXPECT_NE(said.find("AL lib"), std::string::npos) << said;
        EXPECT_NE(said.find(line), std::string::npos) << said;
    } else {
        EXPECT_EQ(said, line);
    }
}

INSTANTIATE_TEST_SUITE_P(Log_levels, Audio_without_alsa_device,
                         ::testing::Values(Quiet_case{"unset", nullptr, false},
                                           Quiet_case{"set", "2", true}),
                         [](const ::testing::TestParamInfo<Quiet_case>& param) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores.
                             return param.param.name;
                         });

}  // namespace
