/*
 * Pins down how an animation sequence plays its segments, by journalling its callbacks and
 * comparing the logs. A typical test builds a sequence, runs one frame so the clock has moved,
 * starts it, then alternates clock frames with updates; progress follows the clock, but callbacks
 * run inside start and update. One unit of keyframe time lasts two clock ticks, and a frame at 60
 * per second is one tick, so a length of 7 takes 14 frames. The later tests cover the component
 * that starts and updates a sequence by itself within the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "clock_fixture.h"
#include "core/animation_sequence.h"
#include "core/animation_sequence_component.h"

namespace {

using Log = std::vector<std::string>;

/// A sequence whose callbacks write "u<segment> <t>", "e<segment>" and "start" to a journal;
/// progress is written as ticks out of the segment's 14 or so, to keep rounding out of it.
class Sequence : public test::Clock_fixture {
protected:
    // The default -1 gives one callback pair per keyframe; an explicit count lets a test make the
    // two lists differ in length.
    void build(std::vector<int> times, int callback_segments = -1) {
        seq.keyframe_times = std::move(times);
        const int count =
            callback_segments < 0 ? static_cast<int>(seq.keyframe_times.size()) : callback_segments;
        for (int i = 0; i < count; ++i)
            seq.next_keyframe([this, i](float t) { note("u" + std::to_string(i) + " " + fmt(t)); },
                              [this, i] { note("e" + std::to_string(i)); });
        seq.start_callback = [this] { note("start"); };
    }
    /// One frame: the clock advances, then the owner updates the sequence.
    void frame(double seconds = 1.0 / 60.0) {
        // Clock first, then update: the reverse order would report the progress of the frame
        // before.
        frames(1, seconds);
        seq.update();
    }
    void note(std::string entry) { journal.push_back(std::move(entry)); }
    // Both sides of a comparison go through the same four-decimal text, so 1/14 is 0.0714 in each.
    static std::string fmt(float t) {
        char text[16];
        std::snprintf(text, sizeof text, "%.4f", t);
        return text;
    }
    Log take() { return std::exchange(journal, {}); }

    Animation_sequence seq;
    Log journal;
};

TEST_F(Sequence, TwoSegmentsSeeZeroFirstOneLastAndEndInOrder) {
    build({7, 7});
    frames(1);
    seq.start();
    EXPECT_EQ(take(), (Log{"start", "u0 0.0000"}));
    seq.update();  // the frame it was started in shows only the 0
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(seq.finished());

    for (int tick = 1; tick < 14; ++tick) {
        frame();
        EXPECT_EQ(take(), Log{"u0 " + fmt(tick / 14.0f)});
    }
    frames(1);  // the first segment's end, before the owner's update
    // The segment's time has run out here, yet another segment is still to come, so neither flag
    // may be set.
    EXPECT_FALSE(seq.finished());
    EXPECT_FALSE(seq.just_finished());
    seq.update();
    EXPECT_EQ(take(), (Log{"u0 1.0000", "e0", "u1 0.0000"}));
    EXPECT_EQ(seq.current_segment, 1);

    for (int tick = 1; tick < 14; ++tick) {
        frame();
        EXPECT_EQ(take(), Log{"u1 " + fmt(tick / 14.0f)});
        EXPECT_FALSE(seq.just_finished());
    }
    frames(1);
    // The flag already holds once the clock reaches the end, so code that runs before the owner's
    // update in that frame sees it too.
    EXPECT_TRUE(seq.just_finished());  // before the update of that frame ...
    EXPECT_TRUE(seq.finished());
    seq.update();
    EXPECT_EQ(take(), (Log{"u1 1.0000", "e1"}));
    EXPECT_TRUE(seq.just_finished());  // ... and after it
    EXPECT_TRUE(seq.finished());

    frame();
    EXPECT_FALSE(seq.just_finished());
    EXPECT_TRUE(seq.finished());
    EXPECT_EQ(take(), Log{});
}

TEST_F(Sequence, AtThirtyFpsEverySegmentStillSeesZeroAndOne) {
    build({3, 2});
    frames(1, 1.0 / 30.0);
    seq.start();
    // A frame is two ticks here: 2/6 and 4/6 of segment 0, then 2/4 of segment 1. Five frames play
    // everything and the sixth must add nothing.
    for (int i = 0; i < 6; ++i)
        frame(1.0 / 30.0);
    EXPECT_EQ(take(), (Log{"start", "u0 0.0000", "u0 0.3333", "u0 0.6667", "u0 1.0000", "e0",
                           "u1 0.0000", "u1 0.5000", "u1 1.0000", "e1"}));
}

TEST_F(Sequence, LongFrameAdvancesOneSegmentPerUpdate) {
    build({1, 1, 1});
    frames(1);
    seq.start();
    take();
    frame(1.0);  // 3 ticks: past the end of segment 0 and what would be segment 1
    // Segment 0 needs only 2 of the 3 ticks; the spare one does not show in segment 1, which still
    // opens at 0.
    EXPECT_EQ(take(), (Log{"u0 1.0000", "e0", "u1 0.0000"}));
    frame(1.0);
    EXPECT_EQ(take(), (Log{"u1 1.0000", "e1", "u2 0.0000"}));
    frame(1.0);
    EXPECT_EQ(take(), (Log{"u2 1.0000", "e2"}));
    EXPECT_TRUE(seq.just_finished());
}

TEST_F(Sequence, NeverStartedIsFinishedNotJustFinished) {
    build({4});
    frames(3);
    EXPECT_TRUE(seq.finished());
    EXPECT_FALSE(seq.just_finished());
    seq.update();
    EXPECT_EQ(take(), Log{});
}

TEST_F(Sequence, StopFinishesAtOnceWithoutEndCallbacks) {
    build({4, 4});
    frames(1);
    seq.start();
    frame();
    take();
    seq.stop();
    EXPECT_TRUE(seq.finished());
    EXPECT_FALSE(seq.just_finished());
    // Both segments together last 16 ticks, so 20 frames would reveal a sequence that had kept
    // running.
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(take(), Log{});
}

TEST_F(Sequence, NoKeyframesCallsStartAndFirstUpdateOnly) {
    // Two callbacks but no keyframes: start still gives the first one its 0, and the second is
    // never reached.
    build({}, 2);
    frames(1);
    seq.timer.unscaled = true;  // the sequence's flag is still copied into the timer
    seq.start();
    EXPECT_EQ(take(), (Log{"start", "u0 0.0000"}));
    EXPECT_FALSE(seq.timer.unscaled);
    EXPECT_TRUE(seq.timer.elapsed());  // never started: keeps its stopped state
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(seq.finished());
}

TEST_F(Sequence, LoopingCallsTheStartCallbackAtEveryLoop) {
    build({1});
    seq.looping = true;
    frames(1);
    seq.start();
    // Two ticks per loop, so four frames play two loops. The closing 1, the end callback, the
    // start callback and the next loop's 0 all fall in one update.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(take(), (Log{"start", "u0 0.0000", "u0 0.5000", "u0 1.0000", "e0", "start",
                           "u0 0.0000", "u0 0.5000", "u0 1.0000", "e0", "start", "u0 0.0000"}));
    EXPECT_FALSE(seq.finished());
}

TEST_F(Sequence, StartingARunningSequenceRestartsIt) {
    build({2, 2});
    frames(1);
    seq.start();
    // Four ticks end segment 0 and the fifth frame is inside segment 1. The restart drops that
    // segment without its end callback.
    for (int i = 0; i < 5; ++i)
        frame();
    ASSERT_EQ(seq.current_segment, 1);
    take();
    seq.start();
    EXPECT_EQ(take(), (Log{"start", "u0 0.0000"}));
    EXPECT_EQ(seq.current_segment, 0);
    frame();
    EXPECT_EQ(take(), Log{"u0 0.2500"});
}

TEST_F(Sequence, KeyframeTimesAreReadOnceAtTheFirstStart) {
    build({2});
    frames(1);
    seq.start();
    // The second start still uses 2: the times were taken into internal_times at the first one, so
    // this edit has no effect.
    seq.keyframe_times = {10};
    seq.start();
    EXPECT_EQ(seq.internal_times(), std::vector<int>{2});
    EXPECT_EQ(seq.timer.frames(), 2);
}

TEST_F(Sequence, CallbacksMayCoverFewerOrMoreSegmentsThanKeyframes) {
    build({1, 1}, 1);
    seq.next_keyframe();  // an empty segment 1
    // A third pair for only two keyframes must never run, while the empty segment 1 passes without
    // a log entry.
    seq.next_keyframe([this](float) { note("never"); }, [this] { note("never"); });
    frames(1);
    seq.start();
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(take(), (Log{"start", "u0 0.0000", "u0 0.5000", "u0 1.0000", "e0"}));
    EXPECT_TRUE(seq.finished());
}

TEST_F(Sequence, ZeroFrameSegmentStillEndsAndLetsTheNextRun) {
    build({2, 0, 1});
    frames(1);
    seq.start();
    for (int i = 0; i < 12; ++i)
        frame();
    const Log log = take();
    // The log is searched rather than compared whole, so how many updates the zero-length segment
    // takes is left open.
    EXPECT_EQ(std::count(log.begin(), log.end(), "e1"), 1);
    EXPECT_EQ(log.back(), "e2");
    EXPECT_TRUE(seq.finished());
}

TEST_F(Sequence, ScaledSequenceStandsStillWhileFrozenUnscaledRunsOn) {
    build({2});
    Animation_sequence ui;
    ui.keyframe_times = {2};
    ui.unscaled = true;
    float ui_t = -1.0f;
    ui.next_keyframe([&](float t) { ui_t = t; });
    frames(1);
    seq.start();
    ui.start();
    frame();
    ui.update();
    take();
    clock.frozen = true;
    // The scaled sequence repeats 1/4 on each frozen update, while the unscaled one goes from 1/4
    // to 4/4 in the same three frames.
    for (int i = 0; i < 3; ++i) {
        frame();
        ui.update();
    }
    EXPECT_EQ(take(), (Log{"u0 0.2500", "u0 0.2500", "u0 0.2500"}));
    EXPECT_FLOAT_EQ(ui_t, 1.0f);
    EXPECT_TRUE(ui.finished());
    clock.frozen = false;
    frame();
    EXPECT_EQ(take(), Log{"u0 0.5000"});
}

// The component: starts itself and runs after all per-frame calls.

class Counting_animation final : public Animation_sequence_component {
public:
    Counting_animation() {
        animation.keyframe_times = {1};
        animation.start_callback = [this] { ++starts; };
        animation.next_keyframe([this](float t) { last_t = t; }, [this] { ++ends; });
    }
    int starts = 0;
    int ends = 0;
    float last_t = -1.0f;
};

using Component = test::Clock_fixture;

TEST_F(Component, StartsBeforeItsFirstFrameAndAgainOnEveryReEnable) {
    auto& animation = h.scene->create("anim").add<Counting_animation>();
    EXPECT_EQ(animation.starts, 0);  // enabling before the first start does not start it
    frames(1);
    EXPECT_EQ(animation.starts, 1);
    frames(3);
    EXPECT_EQ(animation.ends, 1);
    EXPECT_FLOAT_EQ(animation.last_t, 1.0f);
    // Re-enabling starts the sequence at once, with no frame in between, whether the object or
    // just the component was switched off.
    animation.game_object().set_active(false);
    animation.game_object().set_active(true);
    EXPECT_EQ(animation.starts, 2);
    animation.set_enabled(false);
    animation.set_enabled(true);
    EXPECT_EQ(animation.starts, 3);
}

TEST_F(Component, DisabledBeforeItsFirstFrameStartsOnce) {
    auto& animation = h.scene->create("anim").add<Counting_animation>();
    animation.game_object().set_active(false);
    animation.game_object().set_active(true);
    EXPECT_EQ(animation.starts, 0);
    frames(1);
    // The early off and on must not leave a second start waiting.
    EXPECT_EQ(animation.starts, 1);
}

TEST_F(Component, WithoutStartOnEnableItNeverStartsItself) {
    auto& animation = h.scene->create("anim").add<Counting_animation>();
    animation.start_on_enable = false;
    frames(2);
    animation.game_object().set_active(false);
    animation.game_object().set_active(true);
    frames(2);
    EXPECT_EQ(animation.starts, 0);
    animation.animation.start();
    frames(2);
    EXPECT_EQ(animation.ends, 1);  // still advanced every frame
}

TEST_F(Component, AdvancesAfterEveryUpdateOfTheFrame) {
    struct Watcher final : platform::Behaviour {
        const Counting_animation* animation = nullptr;
        std::vector<float> seen;
        void update() override { seen.push_back(animation->last_t); }
    };
    // The component is made first, so it would come first within any one phase.
    auto& animation = h.scene->create("anim").add<Counting_animation>();
    auto& watcher = h.scene->create("watcher").add<Watcher>();
    watcher.animation = &animation;
    frames(2);
    // The 0 comes from the start and the 0.5 from the end of frame 1. Had the component advanced
    // before the watcher, the first entry would already be 0.5.
    EXPECT_EQ(watcher.seen, (std::vector<float>{0.0f, 0.5f}));
}

}  // namespace
