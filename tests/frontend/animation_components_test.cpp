/*
 * Checks the timing and the curves of small interface animations such as pops, sliding windows,
 * fades, pulses, hovers and a pointing hand. A test typically builds a component on a fresh
 * element, sets its fields before it wakes, runs a number of frames and compares scale, alpha or
 * position with the value the curve has at that moment. A fixture frame lasts 1/30 s and counts as
 * one unit of keyframe_times, so the frames() calls can be added up and read against the segment
 * lengths. Several tests restart or interrupt a sequence midway to show that the old one does not
 * finish what the new one began.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/easing.h"
#include "frontend/alpha_pulse.h"
#include "frontend/sparkle.h"
#include "frontend/child_image_blink.h"
#include "frontend/fade_in.h"
#include "frontend/fade_in_button.h"
#include "frontend/frontend_fixture.h"
#include "frontend/ui_hover.h"
#include "frontend/world_hover.h"
#include "frontend/plus_one_animation.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/pulse.h"
#include "frontend/score_drop_animation.h"
#include "frontend/slide_in.h"
#include "frontend/scroll_arrow.h"
#include "frontend/vanish.h"
#include "platform/canvas_group.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace {

using frontend_test::centred_box;
using glm::vec2;
using glm::vec3;

// A component's sequence starts before the clock's first advance, so after n frames it has
// run n frames: values below are read after whole frames.

class Animation_test : public frontend_test::Fixture {
protected:
    /// A new object with T on it; fields set in init take effect before T is created.
    template <class T, class Init>
    T& make(Init init, const char* name = "animated") {
        // The scope closes as make() returns, so the test receives a component that is already
        // awake with the fields from init.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        platform::Game_object& object = make_element(name, centred_box(270, 480, 100, 100));
        T& component = object.add<T>();
        init(component);
        return component;
    }

    // Reads x alone; the pointing hand, whose x and y scales differ, is checked on its transform
    // directly.
    static float scale_of(const platform::Behaviour& b) { return b.transform().local_scale().x; }
};

TEST_F(Animation_test, APopGrowsPastFullSizeSettlesAndVanishesAfterItsTime) {
    Pop& pop = make<Pop>([](Pop&) {});
    // Five frames lead up to the peak of 1.13 and five more back to 1.0; each half is read once on
    // the way and once at its end.
    frames(3);
    EXPECT_GT(scale_of(pop), 0.3f);
    EXPECT_LT(scale_of(pop), 1.13f);
    frames(2);
    EXPECT_FLOAT_EQ(scale_of(pop), 1.13f);
    frames(3);
    EXPECT_LT(scale_of(pop), 1.13f);
    EXPECT_GT(scale_of(pop), 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(scale_of(pop), 1.0f);

    frames(300);  // the stay ends; the vanish begins with the next frame
    EXPECT_TRUE(pop.game_object().active_self());
    EXPECT_FLOAT_EQ(scale_of(pop), 1.0f);
    // The vanish takes four frames. The object is still active after the third and is switched off
    // in the fourth, at scale 0.3.
    frames(2);
    EXPECT_LT(scale_of(pop), 1.0f);
    frames(1);
    EXPECT_TRUE(pop.game_object().active_self());
    frames(1);
    EXPECT_FALSE(pop.game_object().active_self());
    EXPECT_FLOAT_EQ(scale_of(pop), 0.3f);
}

TEST_F(Animation_test, APopWithoutLimitedTimeStays) {
    Pop& pop = make<Pop>([](Pop& p) {
        p.limited_time = false;
        p.leave_time = 20;
    });
    // Ten frames of popping in and a leave_time of 20 are long over by now, so a stay that was
    // still being timed would have ended.
    frames(100);
    EXPECT_TRUE(pop.game_object().active_self());
    EXPECT_FLOAT_EQ(scale_of(pop), 1.0f);
}

TEST_F(Animation_test, AShortStartPopReachesItsPeakInTwoFrames) {
    Pop& pop = make<Pop>([](Pop& p) { p.short_start = true; });
    frames(2);
    EXPECT_FLOAT_EQ(scale_of(pop), 1.13f);
}

TEST_F(Animation_test, APopRunsThroughFreezes) {
    Pop& pop = make<Pop>([](Pop&) {});
    // Frozen before the first frame runs, yet the peak still comes after five frames, just as in
    // an unfrozen run.
    Timers::instance->frozen = true;
    frames(5);
    EXPECT_FLOAT_EQ(scale_of(pop), 1.13f);
}

TEST_F(Animation_test, APopShownAgainWhileVanishingStaysShown) {
    // leave_time counts from the end of the ten-frame pop, so the showing lasts 10 + 10 = 20
    // frames.
    Pop& pop = make<Pop>([](Pop& p) { p.leave_time = 10; });
    frames(22);  // 20 frames of showing, then two of the vanish
    ASSERT_LT(scale_of(pop), 1.0f);
    // Restarting has to drop the half-done vanish, which had two frames left. The new showing
    // lasts 20 frames, one more than are run before the check.
    pop.animation.start();
    frames(19);  // the old vanish would have ended long ago; the new stay is not over
    EXPECT_TRUE(pop.game_object().active_self());
    EXPECT_FLOAT_EQ(scale_of(pop), 1.0f);
}

// A window whose group and sound are assigned before it wakes, so its appear sequence has both in
// place when a test begins.
class Slide_in_test : public Animation_test {
protected:
    Slide_in_test() {
        // The sound is made first because init copies this pointer into the component while the
        // next statement runs.
        sound = &make_source("pop_sound");
        slide = &make<Slide_in>(
            [this](Slide_in& s) {
                s.group = &s.game_object().add<platform::Canvas_group>();
                s.pop_sound = sound;
            },
            "window");
    }

    platform::Audio_source* sound = nullptr;
    Slide_in* slide = nullptr;
};

TEST_F(Slide_in_test, AppearsWithABounceAndTakesPointerHits) {
    // Cleared after the appear has begun, so the running sequence itself has to turn pointer hits
    // back on.
    slide->group->blocks_raycasts = false;
    frames(1);
    EXPECT_TRUE(slide->group->blocks_raycasts);
    // The first of five even steps from 0.3 to 1.0: 0.3 + 0.14 = 0.44.
    EXPECT_NEAR(scale_of(*slide), 0.3f + 0.7f / 5.0f, 1e-5f);
    frames(4);
    EXPECT_FLOAT_EQ(scale_of(*slide), 1.0f);
    // The bounce is over eleven frames later, which makes 16 for the whole appear. Its low point
    // may fall between two frames, hence the wide tolerance.
    float lowest = 1.0f;
    for (int i = 0; i < 11; ++i) {
        frames(1);
        lowest = std::min(lowest, scale_of(*slide));
    }
    EXPECT_NEAR(lowest, 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(scale_of(*slide), 1.0f);
}

TEST_F(Slide_in_test, LeavesByShrinkingAndHidingWithPointersPassingThrough) {
    frames(16);
    // Pointer hits stop in the call itself and not when the window is gone, so a window on its way
    // out no longer takes them. The shrinking is over by the sixth frame.
    slide->do_slide_out();
    EXPECT_FALSE(slide->group->blocks_raycasts);
    frames(3);
    EXPECT_LT(scale_of(*slide), 1.0f);
    EXPECT_TRUE(slide->game_object().active_self());
    frames(3);
    EXPECT_FALSE(slide->game_object().active_self());
    EXPECT_FLOAT_EQ(scale_of(*slide), 0.3f);
}

TEST_F(Slide_in_test, EnablingAgainRestartsTheAppearAndThePopSoundFollowsLater) {
    frames(16);
    slide->game_object().set_active(false);
    // The first appear has already set the sound going; stopping it makes sure that is_playing()
    // below speaks of the second one.
    sound->stop();
    slide->game_object().set_active(true);
    EXPECT_TRUE(sound->is_playing());  // waiting out its delay
    frames(1);
    EXPECT_NEAR(scale_of(*slide), 0.3f + 0.7f / 5.0f, 1e-5f);
    frames(3);  // 0.133 s
    // The delay ends between the fourth and the fifth frame: here the playing position is still 0,
    // and one frame later it is 5/30 s less the delay.
    EXPECT_EQ(sound->time(), 0.0);
    frames(1);  // 0.167 s
    EXPECT_NEAR(sound->time(), 5.0 / 30.0 - Slide_in::pop_sound_delay, 1e-4);
}

TEST_F(Slide_in_test, AWindowShownAgainWhileLeavingStays) {
    frames(16);
    slide->do_slide_out();
    // The leaving is only partly done here. The 20 frames run later outlast both the rest of it
    // and the 16-frame appear, so a leftover hide would show.
    frames(2);
    slide->animation.start();  // the owner shows it again before it is gone
    EXPECT_TRUE(slide->group->blocks_raycasts);
    frames(20);
    EXPECT_TRUE(slide->game_object().active_self());
    EXPECT_FLOAT_EQ(scale_of(*slide), 1.0f);
}

TEST_F(Animation_test, FadeInTakesTheSpriteBeforeTheImageAndFadesToItsStartAlpha) {
    Fade_in& fade = make<Fade_in>([](Fade_in& f) {
        // The two alphas differ so that start_alpha tells which component it was read from.
        f.game_object().get<platform::Image>()->color.w = 0.5f;
        f.game_object().add<platform::Sprite_renderer>().color.w = 0.8f;
        f.delay = false;
    });
    EXPECT_FLOAT_EQ(fade.start_alpha, 0.8f);
    const platform::Sprite_renderer& sprite = *fade.sprite;
    // Three frames are half of the six-frame fade, so alpha stands at half of 0.8.
    frames(3);
    EXPECT_NEAR(sprite.color.w, 0.4f, 1e-5f);
    frames(3);
    EXPECT_FLOAT_EQ(sprite.color.w, 0.8f);
    EXPECT_FLOAT_EQ(fade.image->color.w, 0.5f);  // untouched
}

TEST_F(Animation_test, ADelayedFadeOutWaitsAtZeroThenFallsFromTheStartAlpha) {
    Fade_in& fade = make<Fade_in>([](Fade_in& f) {
        f.game_object().get<platform::Image>()->color.w = 0.8f;
        // Keeps the fade from starting on enabling, so the image stays at its own alpha until
        // start_fade_out() is called.
        f.start_on_enable_override = false;
    });
    frames(5);
    const platform::Image& image = *fade.image;
    EXPECT_FLOAT_EQ(image.color.w, 0.8f);  // not started by itself

    // Alpha drops to 0 in the call and stays there for the two-frame delay. It then jumps to the
    // start alpha and falls evenly over six frames: 0.8, 0.4 after three, 0 at the end.
    fade.start_fade_out();
    EXPECT_FLOAT_EQ(image.color.w, 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(image.color.w, 0.0f);
    frames(1);  // the wait is over
    EXPECT_FLOAT_EQ(image.color.w, 0.8f);
    frames(3);
    EXPECT_NEAR(image.color.w, 0.4f, 1e-5f);
    frames(3);
    EXPECT_FLOAT_EQ(image.color.w, 0.0f);
}

TEST_F(Animation_test, EnablingAFadeAlwaysFadesIn) {
    Fade_in& fade = make<Fade_in>([](Fade_in& f) { f.delay = false; });
    frames(6);
    fade.start_fade_out();
    frames(6);
    ASSERT_FLOAT_EQ(fade.image->color.w, 0.0f);
    fade.game_object().set_active(false);
    // The image stands at alpha 0 when it is enabled again and must still reach 1, so the start
    // alpha may not be taken anew from the faded-out image.
    fade.game_object().set_active(true);
    EXPECT_TRUE(fade.fade_in);
    frames(6);
    EXPECT_FLOAT_EQ(fade.image->color.w, 1.0f);
}

TEST_F(Animation_test, FadeInButtonFadesItsGroupBothWays) {
    Fade_in_button& fade = make<Fade_in_button>([](Fade_in_button& f) {
        f.group = &f.game_object().add<platform::Canvas_group>();
        // Four frames cover the whole fade, so alpha moves by 0.25 a frame in either direction.
        f.frames = 4;
    });
    frames(1);
    EXPECT_FLOAT_EQ(fade.group->alpha, 0.25f);
    frames(3);
    EXPECT_FLOAT_EQ(fade.group->alpha, 1.0f);
    fade.start_fade_out();
    EXPECT_FLOAT_EQ(fade.group->alpha, 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(fade.group->alpha, 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(fade.group->alpha, 0.0f);
}

TEST_F(Animation_test, VanishBlinksOutAndEndsInvisibleAfter49Frames) {
    Vanish& vanish =
        make<Vanish>([](Vanish& v) { v.game_object().add<platform::Sprite_renderer>(); });
    const platform::Sprite_renderer& sprite = *vanish.sprite;
    // Each segment's end: out (0), in (1), out, in, out, in, out.
    for (int segment = 0; segment < 7; ++segment) {
        // Seven segments of seven frames make the 49. Three frames into a segment alpha is
        // strictly between its two ends.
        frames(3);
        EXPECT_GT(sprite.color.w, 0.0f) << segment;
        EXPECT_LT(sprite.color.w, 1.0f) << segment;
        frames(4);
        EXPECT_FLOAT_EQ(sprite.color.w, segment % 2 == 0 ? 0.0f : 1.0f) << segment;
    }
    // The sequence does not loop, and it leaves its object active, unlike Pop, which switches its
    // object off.
    frames(10);
    EXPECT_FLOAT_EQ(sprite.color.w, 0.0f);
    EXPECT_TRUE(vanish.game_object().active_self());
}

TEST_F(Animation_test, PulseBreathesAroundFullSizeAndLoops) {
    Pulse& pulse = make<Pulse>([](Pulse&) {});
    const struct {
        int frames;
        float scale;
    } points[] = {{10, 1.12f}, {10, 1.0f}, {10, 0.88f}, {10, 1.0f}, {10, 1.12f}};
    // Each row advances a quarter of the 40-frame loop; the fifth matches the first, which shows
    // that the pulse repeats.
    for (const auto& p : points) {
        frames(p.frames);
        EXPECT_NEAR(scale_of(pulse), p.scale, 1e-5f);
    }
}

TEST_F(Animation_test, UiHoverAndWorldHoverFloatAroundWhereTheyWereMade) {
    Ui_hover& hover = make<Ui_hover>([](Ui_hover& hv) {
        hv.transform().rect.anchored_position = {50, 200};
        hv.value = 10;
        hv.animation.keyframe_times = {20};
    });
    World_hover& real = make<World_hover>([](World_hover& hv) {
        hv.transform().set_local_position({3, 2, 1});
        hv.height = 0.5f;
        hv.animation.keyframe_times = {20};
    });
    // Half of the 20-frame segment puts both objects below their start and its end puts them
    // above: 200 - 10 and then 200 + 10 for the element, 2 - 0.5 and then 2 + 0.5 in the world.
    frames(10);
    EXPECT_NEAR(hover.transform().rect.anchored_position.y, 190.0f, 1e-4f);
    EXPECT_EQ(hover.transform().rect.anchored_position.x, 0.0f);  // the hover sets x to 0
    EXPECT_NEAR(real.transform().local_position().y, 1.5f, 1e-5f);
    EXPECT_EQ(real.transform().local_position().x, 3.0f);
    EXPECT_EQ(real.transform().local_position().z, 1.0f);
    frames(10);
    EXPECT_NEAR(hover.transform().rect.anchored_position.y, 210.0f, 1e-4f);
    EXPECT_NEAR(real.transform().local_position().y, 2.5f, 1e-5f);
}

TEST_F(Animation_test, ScoreAnimDropsInFromItsOffsetAndSettles) {
    Score_drop_animation& score = make<Score_drop_animation>([](Score_drop_animation& s) {
        s.transform().rect.anchored_position = {40, 100};
        s.offset = 30;
        s.animation.keyframe_times = {10};
        s.start_on_enable = false;  // started by its owner
    });
    // The offset applies as soon as the sequence starts, before a frame has run: 100 + 30 = 130.
    // Ten frames bring y back to where the element was made, and x is not touched.
    score.animation.start();
    EXPECT_FLOAT_EQ(score.transform().rect.anchored_position.y, 130.0f);
    frames(10);
    EXPECT_FLOAT_EQ(score.transform().rect.anchored_position.y, 100.0f);
    EXPECT_FLOAT_EQ(score.transform().rect.anchored_position.x, 40.0f);
}

TEST_F(Animation_test, PlusOneAnimPopsInOnStartAndOutAfterTheFirstSegment) {
    std::vector<std::string> calls;
    Plus_one_animation& plus = make<Plus_one_animation>([&calls](Plus_one_animation& p) {
        p.animation.keyframe_times = {4, 3};
        // The callbacks only record their names, so the test sees both the order and the number of
        // calls.
        p.pop.do_pop_in = [&calls] { calls.push_back("in"); };
        p.pop.do_pop_out = [&calls] { calls.push_back("out"); };
    });
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"in"}));
    // These complete the four frames of the first segment. The ten that follow run past the
    // three-frame second segment without a further call.
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
    frames(10);
    EXPECT_EQ(calls.size(), 2u);
    (void)plus;
}

TEST_F(Animation_test, ChildImageBlinkShowsItsImageFadesItInHoldsAndFadesOut) {
    platform::Game_object& child = make_element("blink", centred_box(0, 0, 10, 10));
    // Hidden at first, so the component has to activate the image's object itself.
    child.set_active(false);
    platform::Image& blink = *child.get<platform::Image>();
    make<Child_image_blink>([&blink](Child_image_blink& c) {
        c.blink = &blink;
        // The loop lasts 12 frames. With one frame already run, the rows below are read at frames
        // 1, 4, 6, 8, 10 and 12; frame 4 is halfway through the fade-in that begins at frame 2.
        c.animation.keyframe_times = {2, 4, 2, 4};
    });
    frames(1);
    EXPECT_TRUE(child.active_self());
    const struct {
        int frames;
        float alpha;
    } points[] = {
        {0, 0.0f},  // hold
        {3, 0.5f},  // fading in
        {2, 1.0f},
        {2, 1.0f},                                // hold
        {2, 1.0f - Easing::Circular::Out(0.5f)},  // fading out
        {2, 0.0f},                                // looped: hidden again
    };
    for (const auto& p : points) {
        frames(p.frames);
        EXPECT_NEAR(blink.color.w, p.alpha, 1e-5f);
    }
}

TEST_F(Animation_test, AlphaPulsePulsesItsImageAndHidesAfterThePulseWhenAsked) {
    Alpha_pulse& thumb = make<Alpha_pulse>([](Alpha_pulse& b) {
        b.game_object().add<platform::Sprite_renderer>();
        b.base_alpha = 0.2f;
        // Alpha holds at 0.2 for two frames and rises to 1 over the next two, so frame 3 reads 0.2
        // + 0.8 / 2 = 0.6. The whole pulse lasts eight frames.
        b.animation.keyframe_times = {2, 2, 2, 2};
    });
    const platform::Image& image = *thumb.image;
    frames(2);
    EXPECT_FLOAT_EQ(image.color.w, 0.2f);
    frames(1);
    EXPECT_NEAR(image.color.w, 0.6f, 1e-5f);
    frames(1);
    EXPECT_FLOAT_EQ(image.color.w, 1.0f);
    frames(2);
    // Six of the eight frames have run. The request is carried out when the pulse ends and is
    // cleared at that point, otherwise a later showing would be hidden as well.
    thumb.disable = true;  // asked to hide during the last segment
    frames(1);
    EXPECT_TRUE(thumb.game_object().active_self());
    frames(1);
    EXPECT_FALSE(thumb.game_object().active_self());
    EXPECT_FALSE(thumb.disable);
    EXPECT_FLOAT_EQ(image.color.w, 0.2f);
    EXPECT_FLOAT_EQ(thumb.sprite->color.w, 1.0f);  // with an image, the sprite is left alone
}

TEST_F(Animation_test, SparkleGrowsTurnsAndEndsAtNoSize) {
    Sparkle& sparkle = make<Sparkle>([](Sparkle& b) {
        // The 60 degrees are split evenly over the two segments, so the angle goes from 45 through
        // 75 to 105 while the scale grows and then shrinks.
        b.angle = 60;
        b.animation.keyframe_times = {4, 4};
    });
    frames(1);
    // A quadratic ease-out at a quarter of the growth: (2 - 0.25) * 0.25 = 0.4375, and 0.3 + 0.7 *
    // 0.4375 is about 0.606.
    EXPECT_NEAR(scale_of(sparkle), 0.3f + 0.7f * (2.0f - 0.25f) * 0.25f, 1e-5f);
    EXPECT_NEAR(sparkle.transform().euler_angles().z, 45.0f + 30.0f * 0.25f, 1e-3f);
    frames(3);
    EXPECT_FLOAT_EQ(scale_of(sparkle), 1.0f);
    EXPECT_NEAR(sparkle.transform().euler_angles().z, 75.0f, 1e-3f);
    frames(2);
    // The shrink eases in: halfway through, 0.5 squared is 0.25, which leaves 1 - 0.175 = 0.825.
    EXPECT_NEAR(scale_of(sparkle), 1.0f - 0.7f * 0.25f, 1e-5f);
    frames(2);
    // The shrinking curve by itself would stop at 0.3; the end of the sequence sets the scale to
    // 0.
    EXPECT_FLOAT_EQ(scale_of(sparkle), 0.0f);
    EXPECT_NEAR(sparkle.transform().euler_angles().z, 105.0f, 1e-3f);
}

class Arrow_test : public Animation_test {
protected:
    // start_x is where the picture rests inside the arrow element, and its sign decides which way
    // the picture is nudged.
    Scroll_arrow& make_arrow(float start_x) {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        platform::Game_object& arrow = make_element("arrow", centred_box(270, 100, 80, 80));
        platform::Game_object& picture =
            make_element("picture", centred_box(start_x, 0, 60, 60), &arrow);
        auto& point = arrow.add<Scroll_arrow>();
        point.image = &picture.transform();
        // The tests write the flags of this state themselves instead of sending pointer events.
        point.button = &arrow.add<Button_state>();
        point.value = 10;
        point.pause_time = 5;
        point.down_scale = 0.8f;
        point.animation.keyframe_times = {20};
        point.animation.looping = true;
        return point;
    }

    static float x_of(const Scroll_arrow& a) { return a.image->rect.anchored_position.x; }
};

TEST_F(Arrow_test, NudgesOutwardOnTheSideItRestsOn) {
    // The nudge of 10 leads away from the centre. A picture resting at 0 is on neither side and
    // moves to the right.
    const struct { float start, peak; } cases[] = {{-40, -50}, {0, 10}, {40, 50}};
    for (const auto& c : cases) {
        Scroll_arrow& arrow = make_arrow(c.start);
        frames(5);  // a quarter of the loop
        EXPECT_NEAR(x_of(arrow), c.peak, 1e-4f) << c.start;
        arrow.game_object().destroy();
    }
}

TEST_F(Arrow_test, APressHoldsItAtRestAndItResumesAfterThePause) {
    Scroll_arrow& arrow = make_arrow(-40);
    Button_state& button = *arrow.button;
    frames(5);
    button.down = button.is_down = true;
    frames(1);
    EXPECT_TRUE(arrow.stop);
    EXPECT_FLOAT_EQ(x_of(arrow), -40.0f);
    EXPECT_FLOAT_EQ(arrow.image->local_scale().x, 0.8f);
    // This is twice the five-frame pause, so the arrow staying put shows that the pause does not
    // run out while the button is held.
    frames(10);  // held
    EXPECT_FLOAT_EQ(x_of(arrow), -40.0f);

    button.is_down = false;
    button.click = true;
    frames(1);
    EXPECT_FLOAT_EQ(arrow.image->local_scale().x, 1.0f);
    // With the release frame these make five, the full pause_time; the arrow is let go in the
    // sixth.
    frames(4);
    EXPECT_TRUE(arrow.stop);  // still pausing
    EXPECT_FLOAT_EQ(x_of(arrow), -40.0f);
    frames(1);
    EXPECT_FALSE(arrow.stop);
    // The check below asks only that the picture moves again, not at which point of its loop it
    // stands.
    frames(5);
    EXPECT_NE(x_of(arrow), -40.0f);
}

TEST_F(Arrow_test, PressingAgainDuringThePauseHoldsItAgain) {
    Scroll_arrow& arrow = make_arrow(30);
    Button_state& button = *arrow.button;
    // Setting down without is_down gives a press that is not held, so the pause begins right away.
    button.down = true;
    frames(1);
    frames(3);  // pausing, not held
    // The first pause would run out during these ten frames, so stop can remain set only because
    // of the second press.
    button.down = button.is_down = true;
    frames(10);
    EXPECT_TRUE(arrow.stop);
    button.is_down = false;
    frames(5);
    EXPECT_TRUE(arrow.stop);  // the pause counts from the second release
    frames(1);
    EXPECT_FALSE(arrow.stop);
}

TEST_F(Animation_test, PointAnimationHopsWithSquashAndStretchOnUiOrInTheWorld) {
    // Shared by both hands, so any difference between them comes from where they live and not from
    // their settings.
    auto setup = [](Pointing_hand& p) {
        p.animation.keyframe_times = {4, 4, 4};
        p.move = 52;
        p.squash = 1.25f;
        p.stretch = 0.8f;
    };
    Pointing_hand& ui = make<Pointing_hand>([&](Pointing_hand& p) {
        p.transform().rect.anchored_position = {30, 100};
        setup(p);
    });
    // Created without make(), which would put it on a UI element. Its rectt therefore stays null,
    // and the hand moves its world position instead.
    platform::Game_object& world_object = h.scene->create("hand");
    world_object.transform().set_position({2, 1, 0});
    Pointing_hand* world = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        world = &world_object.add<Pointing_hand>();
        setup(*world);
    }
    EXPECT_EQ(ui.rectt, &ui.transform());
    EXPECT_EQ(world->rectt, nullptr);

    frames(4);  // the top of the hop, squashed
    // The UI hand rises by move, 100 + 52 = 152, and the world hand by 0.1 under the same
    // settings. Both get x set to 0, although they started at 30 and 2.
    EXPECT_EQ(ui.transform().rect.anchored_position, vec2(0, 152));
    EXPECT_NEAR(world->transform().position().y, 1.1f, 1e-5f);
    EXPECT_EQ(world->transform().position().x, 0.0f);
    // At the top of the hop x takes squash and y takes stretch; back at the bottom x takes stretch
    // instead.
    EXPECT_FLOAT_EQ(ui.transform().local_scale().x, 1.25f);
    EXPECT_FLOAT_EQ(ui.transform().local_scale().y, 0.8f);
    frames(4);  // back down, stretched
    EXPECT_EQ(ui.transform().rect.anchored_position, vec2(0, 100));
    EXPECT_FLOAT_EQ(ui.transform().local_scale().x, 0.8f);
    // Ten of the twelve frames have now run, the middle of the last segment, where the scale
    // changes again while the position stays at the bottom of the hop.
    frames(2);  // the landing squash at its deepest
    EXPECT_FLOAT_EQ(ui.transform().local_scale().x, 1.25f);
    EXPECT_EQ(ui.transform().rect.anchored_position, vec2(0, 100));
}

}  // namespace
