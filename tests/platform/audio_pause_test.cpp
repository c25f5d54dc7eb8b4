#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/behaviour.h"
#include "support/harness.h"
#include "support/required.h"

using platform::Audio_clip;
using platform::Audio_source;

namespace {

constexpr double frame = 1.0 / 60.0;

/// A half-second tone.
std::unique_ptr<Audio_clip> half_second_tone() {
    auto clip = std::make_unique<Audio_clip>("tone", 22050, [](std::vector<float>& s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = (i / 50) % 2 ? 0.3f : -0.3f;
    });
    clip->load_data();
    return clip;
}

/// Frames of 1/60 s until the source stops; -1 if it still plays after limit.
int frames_until_stopped(test::Harness& h, Audio_source& source, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        h.frames(1, frame);
        if (!source.is_playing()) return i;
    }
    return -1;
}

/// Notes whether sound was already paused when the app's pause reached behaviours.
struct Pause_listener final : platform::Behaviour {
    void on_application_pause(bool paused) override {
        heard.push_back(paused);
        audio_paused.push_back(platform::Audio_system::current()->paused());
    }
    std::vector<bool> heard;
    std::vector<bool> audio_paused;
};

TEST(Audio_pause, PausedSourcesKeepTheirPlaceAndFinishOnTimeAfterResume) {
    struct Case {
        const char* name;
        double delay;  // play_delayed, 0 plays at once
        bool loop;
        bool play_in_pause;  // started while the app is away
        int frames_before;   // frames played before the pause
        double time_held;    // time() all through the pause
        int frames_after;    // frames from resume until it stops (-1: loops on)
    };
    const Case cases[] = {
        {"mid-sound", 0.0, false, false, 12, 0.2, 18},
        {"mid-delay", 0.25, false, false, 6, 0.0, 39},  // 0.15 s of delay + 0.5 s left
        {"looping", 0.0, true, false, 42, 0.2, -1},     // wrapped once before the pause
        {"played while away", 0.0, false, true, 0, 0.0, 30},
        {"delayed while away", 0.1, false, true, 0, 0.0, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        auto clip = half_second_tone();
        Audio_source& source = h.scene->create("sound").add<Audio_source>();
        source.clip = clip.get();
        source.loop = c.loop;
        auto start = [&] {
            if (c.delay > 0.0)
                source.play_delayed(c.delay);
            else
                source.play();
        };
        if (!c.play_in_pause) start();
        h.frames(c.frames_before, frame);
        h.engine.set_paused(true);
        EXPECT_TRUE(h.engine.audio().paused());
        if (c.play_in_pause) start();
        // Long frames too: the background may last any time.
        h.frames(200, frame);
        h.frames(3, 5.0);
        EXPECT_TRUE(source.is_playing());
        EXPECT_NEAR(source.time(), c.time_held, 1e-6);
        h.engine.set_paused(false);
        EXPECT_FALSE(h.engine.audio().paused());
        EXPECT_EQ(frames_until_stopped(h, source), c.frames_after);
    }
}

TEST(Audio_pause, StoppingOrReplayingDuringThePauseTakesEffect) {
    test::Harness h;
    auto clip = half_second_tone();
    Audio_source& stopped = h.scene->create("stopped").add<Audio_source>();
    Audio_source& replayed = h.scene->create("replayed").add<Audio_source>();
    stopped.clip = replayed.clip = clip.get();
    stopped.play();
    replayed.play();
    h.frames(20, frame);
    h.engine.set_paused(true);
    stopped.stop();
    replayed.play();  // back to the start, waiting there
    h.frames(10, frame);
    EXPECT_FALSE(stopped.is_playing());
    EXPECT_DOUBLE_EQ(replayed.time(), 0.0);
    h.engine.set_paused(false);
    EXPECT_EQ(frames_until_stopped(h, replayed), 30);
    EXPECT_FALSE(stopped.is_playing());
}

TEST(Audio_pause, SoundIsPausedBeforeBehavioursHearThePauseAndResumedBeforeTheComeback) {
    test::Harness h;
    auto& listener = h.scene->create("listener").add<Pause_listener>();
    h.engine.set_paused(true);
    h.engine.set_paused(true);  // a second report of the same state changes nothing
    h.engine.set_paused(false);
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.audio_paused, (std::vector<bool>{true, false}));
}

/// The same on OpenAL Soft's "No Output" device, which mixes without a sound card. Each
/// test runs in its own process (CTest), so choosing the backend here comes first.
class Audio_pause_device : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        h = std::make_unique<test::Harness>();
        if (!audio().open_device("No Output"))
            SPOOKBALL_SKIP_WITHOUT("audio_device", "OpenAL Soft's null device does not open");
        clip = half_second_tone();
    }
    void TearDown() override {
        if (h && audio().has_device()) {
            EXPECT_EQ(audio().error_count(), 0);
        }
    }
    platform::Audio_system& audio() { return h->engine.audio(); }
    Audio_source& make_source() {
        Audio_source& source = h->scene->create("sound").add<Audio_source>();
        source.clip = clip.get();
        source.loop = true;  // keeps sounding however slowly the test runs
        return source;
    }

    std::unique_ptr<test::Harness> h;
    std::unique_ptr<Audio_clip> clip;
};

TEST_F(Audio_pause_device, VoicesFallSilentWhileAwayAndSoundAgainAfter) {
    Audio_source& early = make_source();
    early.play();
    h->frames(3);
    ASSERT_EQ(audio().voices_sounding(), 1);
    h->engine.set_paused(true);
    EXPECT_EQ(audio().voices_sounding(), 0);
    Audio_source& late = make_source();
    late.play();
    Audio_source& delayed = make_source();
    delayed.play_delayed(0.05);
    h->frames(10);
    EXPECT_EQ(audio().voices_sounding(), 0) << "nothing starts while away";
    EXPECT_TRUE(late.audible());
    h->engine.set_paused(false);
    EXPECT_EQ(audio().voices_sounding(), 2) << "the delayed one still waits its 0.05 s";
    h->frames(3);
    EXPECT_EQ(audio().voices_sounding(), 3);
    h->engine.set_paused(true);
    early.stop();
    h->engine.set_paused(false);
    EXPECT_EQ(audio().voices_sounding(), 2);
}

}  // namespace
