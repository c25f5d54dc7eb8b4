/*
 * Checks the fades that hide and reveal a scene and what follows them: a scene change, an ad, a
 * reward or a change in the music. Fader_scene builds a small scene on a test harness; the tests
 * start a fade, run a counted number of frames and look at colours, input and the scene's name.
 * The counts matter, because a fade takes 12 frames and its consequence comes in the 13th.
 * Records, the ad counter, time scale and key input are static, so they are put back for later
 * tests. The video and back-key tests reuse the scene because both act through its fader.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "core/global_settings.h"
#include "core/timers.h"
#include "frontend/back_key.h"
#include "frontend/fader.h"
#include "platform/input.h"
#include "frontend/video.h"
#include "platform/ads_service.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "progression/records.h"
#include "platform/time.h"
#include "support/harness.h"

namespace {

/// An ads service whose placements are ready when the test says so; it reports only when
/// told to, as the real one would between frames.
class Fake_ads final : public platform::Ads_service {
public:
    // The placements is_ready() accepts, by exact name. show() does not consult this list; it just
    // notes the request in shown, in order.
    std::vector<std::string> ready;
    std::vector<std::string> shown;

    void initialise(std::string_view, bool) override {}
    bool is_ready(std::string_view placement) const override {
        for (const std::string& p : ready)
            if (p == placement) return true;
        return false;
    }
    void show(std::string_view placement) override { shown.emplace_back(placement); }
    // Listeners are kept as plain pointers and not owned, so one must be removed before it is
    // destroyed, or finish() and error() would call a dead object.
    void add_listener(platform::Ads_listener& listener) override { listeners.push_back(&listener); }
    void remove_listener(platform::Ads_listener& listener) override {
        // Drops every entry equal to the pointer and does nothing when there is none.
        std::erase(listeners, &listener);
    }

    void finish(std::string_view placement) {
        // Loops over a copy because a listener may add or remove listeners inside its callback,
        // which would invalidate iterators into the list itself.
        for (platform::Ads_listener* l : std::vector<platform::Ads_listener*>(listeners))
            l->on_finish(placement, platform::Ad_result::skipped);
    }
    // Reports whether or not a video was shown, which lets a test send an error that belongs to no
    // request.
    void error() {
        for (platform::Ads_listener* l : std::vector<platform::Ads_listener*>(listeners))
            l->on_error("no fill");
    }

    std::vector<platform::Ads_listener*> listeners;
};

/// A scene with the frame clock, a playing music player and a fader whose overlay sits on
/// a canvas and that dims one background material; "menu", "game" and "chest" can be
/// loaded. Frames are 1/60 s, one tick each, so a 6-frame fade takes 12 frames.
class Fader_scene {
public:
    Fader_scene() {
        // These statics may hold values from an earlier test, so they are cleared here as well as
        // in the destructor.
        Records::reset_for_tests();
        Global_settings::ad_score_counter = 0;
        h.engine.events().keep_copy = true;
        auto service = std::make_unique<Fake_ads>();
        // The pointer is taken before the move: the engine owns the service from then on, and the
        // tests still steer it through ads.
        ads = service.get();
        h.engine.set_ads(std::move(service));
        for (const char* name : {"menu", "game", "chest"})
            h.engine.scenes().register_scene(name, [](platform::Scene& s) { s.create("thing"); });

        // The scope stays open until the constructor ends, so the fader starts with its overlay,
        // event system and materials assigned. Its start turns the material black, which it could
        // not do before mats is filled.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        h.scene->create("clock").add<Timers>();

        platform::Game_object& music_object = h.scene->create("music");
        music_source = &music_object.add<platform::Audio_source>();
        // The clip is silence, and it loops so that the source does not run out by itself during a
        // test.
        music_source->clip = &h.engine.audio().add_clip(platform::Audio_clip(
            "tune", std::vector<float>(10 * platform::Audio_clip::frequency, 0.0f)));
        music_source->loop = true;
        music = &music_object.add<Sound_player>();
        music->audio = music_source;
        music_object.add<Music>().audio = music;

        background = std::make_shared<platform::Material>("background");
        platform::Game_object& canvas = h.scene->create("fader_canvas");
        canvas.add<platform::Canvas>();
        overlay = &h.scene->create("fade_overlay", &canvas.transform()).add<platform::Image>();
        fader = &canvas.add<Fader>();
        fader->event_system = &events();
        fader->fade_overlay = overlay;
        // The share of each colour channel a background fade keeps: 0.8, 0.6 and 0.4 become 0.2,
        // 0.15 and 0.1, while alpha stays 1.
        fader->background_value = 0.25f;
        // The −1 stands for a property id not looked up yet; the fader fills it in from the name.
        fader->mats.push_back({"color", full, -1, background});
    }
    ~Fader_scene() {
        // Unloading comes first, so anything the scene's objects still write to the statics on
        // their way out is wiped by the resets below.
        h.engine.scenes().unload_all();
        Global_settings::ad_score_counter = 0;
        Records::reset_for_tests();
    }
    // A copy would keep pointers to the objects of the scene it was copied from.
    Fader_scene(const Fader_scene&) = delete;
    Fader_scene& operator=(const Fader_scene&) = delete;

    platform::Event_system& events() { return h.engine.ui().event_system(); }
    std::string scene_name() { return h.engine.scenes().active_scene()->name(); }
    bool overlay_active() { return overlay->game_object().active_self(); }
    int saves() { return test::count_events(h.engine, "\"saved\""); }
    /// Past the delayed fade-in: the scene is clear and takes input.
    void settle() { h.frames(20); }
    /// The music fades out (a fade-out is running on its player).
    bool music_fading() {
        // A negative start_time means that no fade is running. The fade_in test keeps a fade that
        // raises the volume from counting.
        return !music->fade_in && music->fade_timer.start_time >= 0 && !music->fade_timer.elapsed();
    }

    static constexpr glm::vec4 full{0.8f, 0.6f, 0.4f, 1.0f};

    test::Harness h;
    Fake_ads* ads = nullptr;
    platform::Audio_source* music_source = nullptr;
    Sound_player* music = nullptr;
    std::shared_ptr<platform::Material> background;
    platform::Image* overlay = nullptr;
    Fader* fader = nullptr;
};

// Compares all four channels, alpha included, and allows 1e-4 for rounding in the blends.
bool near(glm::vec4 a, glm::vec4 b) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 1e-4f) return false;
    return true;
}

TEST(Fader, StartsBlackAndFadesInAfterTheLoadDelayWithInputOffMeanwhile) {
    Fader_scene s;
    EXPECT_TRUE(s.overlay_active());
    EXPECT_FLOAT_EQ(s.overlay->color.w, 1.0f);
    EXPECT_TRUE(near(s.background->color(), {0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(s.background->is_keyword_enabled(platform::Material::ui_clip_rect_keyword));

    s.h.frames(5);  // 3 frames of delay: still black, no fade yet
    EXPECT_FLOAT_EQ(s.overlay->color.w, 1.0f);
    EXPECT_TRUE(s.events().enabled);
    // Three timer frames of delay last six engine frames, so the fade begins in this sixth one.
    s.h.frames(1);
    EXPECT_FALSE(s.events().enabled) << "the fade-in has begun";
    // Halfway through the 12 frames of the fade, the overlay must be neither nearly black nor
    // nearly clear.
    s.h.frames(6);
    EXPECT_GT(s.overlay->color.w, 0.1f);
    EXPECT_LT(s.overlay->color.w, 0.9f);
    EXPECT_TRUE(s.overlay_active());
    EXPECT_FALSE(s.events().enabled);
    s.h.frames(6);
    EXPECT_TRUE(s.events().enabled);
    EXPECT_FALSE(s.overlay_active()) << "a fully clear overlay is switched off";
    EXPECT_TRUE(near(s.background->color(), Fader_scene::full));
}

TEST(Fader, FadesInEvenWhenTimeIsStoppedFromTheStart) {
    // A match paused in its first frames (the app came back from the background) stops
    // scaled time; the screen must still clear and take input for the pause window.
    Fader_scene s;
    platform::Time::time_scale = 0.0f;
    Timers::instance->frozen = true;
    s.settle();
    // The results are noted while time is stopped and checked after it runs again, so the static
    // time scale is restored whatever they are.
    const bool cleared = !s.overlay_active();
    const bool takes_input = s.events().enabled;
    platform::Time::time_scale = 1.0f;
    Timers::instance->frozen = false;
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(takes_input);
}

TEST(Fader, ItsMaterialsReturnToFullColourWhenItGoes) {
    // Materials can outlive the scene (the world's tint does): the next scene must not start
    // dimmed or black from this one's last fade.
    auto background = std::shared_ptr<platform::Material>();
    {
        // The inner block ends the scene, while the outer shared pointer keeps the material alive
        // so its colour can be read after the fader has gone.
        Fader_scene s;
        background = s.background;
        s.settle();
        s.fader->fade_out_background();
        s.h.frames(20);
        ASSERT_FALSE(near(background->color(), Fader_scene::full)) << "dimmed behind a window";
    }
    EXPECT_TRUE(near(background->color(), Fader_scene::full));
}

TEST(Fader, InterstitialOnlyBeforeAMatchWithEnoughPointsAndAReadyVideo) {
    struct Case {
        const char* target;
        int counter;
        bool ready;
        bool video;
    };
    // The limit of 50 points is inclusive: 50 brings a video and 49 does not. The remaining rows
    // each break one other condition, either no ready video or a target other than "game", even
    // with 500 points.
    const Case cases[] = {
        {"game", 50, true, true},   {"game", 120, true, true},   {"game", 49, true, false},
        {"game", 50, false, false}, {"chest", 500, true, false}, {"menu", 50, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " counter " + std::to_string(c.counter) +
                     (c.ready ? " ready" : " not ready"));
        Fader_scene s;
        s.settle();
        s.music->play();
        // Both placements are ready, so the check on shown proves that the interstitial asks for
        // "video" and not for the rewarded one.
        if (c.ready) s.ads->ready = {"video", "rewardedVideo"};
        Global_settings::ad_score_counter = c.counter;
        const int saves_before = s.saves();

        // Target, counter and ready list must be set before fade_out(), which decides at once
        // whether to start the music fade.
        s.fader->new_scene_name = c.target;
        s.fader->fade_out();
        EXPECT_EQ(s.music_fading(), c.video) << "the music fades only before a video";
        EXPECT_FALSE(s.events().enabled);
        s.h.frames(12);  // the fade to black
        EXPECT_TRUE(s.overlay_active());
        EXPECT_FLOAT_EQ(s.overlay->color.w, 1.0f);
        EXPECT_EQ(s.saves(), saves_before) << "nothing saved before the fade has ended";
        EXPECT_FALSE(s.events().enabled) << "no input after a scene-changing fade-out";
        s.h.frames(1);  // acts in the next frame
        EXPECT_EQ(s.saves(), saves_before + 1) << "the records are saved before leaving";
        if (c.video) {
            EXPECT_EQ(s.ads->shown, std::vector<std::string>{"video"});
            EXPECT_EQ(Global_settings::ad_score_counter, 0);
            EXPECT_TRUE(s.events().enabled) << "the video takes input";
            s.h.frames(30);
            EXPECT_EQ(s.scene_name(), "test") << "the scene waits for the video's end";
            s.ads->finish("video");
            // The load is given one frame after the report to take place.
            s.h.frames(1);
            EXPECT_EQ(s.scene_name(), c.target);
        } else {
            EXPECT_TRUE(s.ads->shown.empty());
            EXPECT_EQ(Global_settings::ad_score_counter, c.counter);
            EXPECT_FALSE(s.events().enabled) << "input stays off into the next scene";
            EXPECT_EQ(s.scene_name(), c.target);
        }
    }
}

TEST(Fader, AVideoThatReportsAnErrorStillLeadsToTheNextScene) {
    Fader_scene s;
    s.settle();
    s.ads->ready = {"video"};
    Global_settings::ad_score_counter = 60;
    s.fader->new_scene_name = "game";
    s.fader->fade_out();
    s.h.frames(13);
    // This is an assert because an error is ignored when no video was requested; going on would
    // then fail at the scene name and hide the cause.
    ASSERT_EQ(s.ads->shown.size(), 1u);
    s.ads->error();
    s.h.frames(1);
    EXPECT_EQ(s.scene_name(), "game");
}

TEST(Fader, ErrorsFromAdsNobodyAskedForAreIgnored) {
    Fader_scene s;
    s.settle();
    // No video has been requested here, so the report must neither change the scene nor grant a
    // reward.
    s.ads->error();
    s.h.frames(1);
    EXPECT_EQ(s.scene_name(), "test");
    EXPECT_FALSE(s.fader->rewarded_ad_finished);
}

TEST(Fader, BackgroundFadesDimAndRestoreTheMaterialsWithInputOffOnlyWhileFading) {
    Fader_scene s;
    s.settle();
    // This fade also takes 12 frames, but it gives input back at its end, unlike one that leaves
    // the scene.
    s.fader->fade_out_background();
    EXPECT_FALSE(s.events().enabled);
    s.h.frames(12);
    EXPECT_TRUE(s.events().enabled);
    EXPECT_TRUE(near(s.background->color(), {0.2f, 0.15f, 0.1f, 1.0f}))
        << "a quarter of the way from black, every channel";
    EXPECT_FALSE(s.overlay_active()) << "the overlay stays clear";

    s.fader->fade_in_background();
    s.h.frames(12);
    EXPECT_TRUE(near(s.background->color(), Fader_scene::full));
    EXPECT_EQ(s.scene_name(), "test") << "no scene change without fade_out";
}

TEST(Fader, TutorialSwitchKeepsTheBackgroundDimmedAndOnlyClearsTheOverlay) {
    Fader_scene s;
    // Called before the delayed first fade has begun. The background takes its dimmed colour
    // without a frame being run, and the waiting fade then clears the overlay alone instead of
    // bringing the background to full colour.
    s.fader->tutorial_switch();
    EXPECT_TRUE(near(s.background->color(), {0.2f, 0.15f, 0.1f, 1.0f}));
    EXPECT_TRUE(s.overlay_active());
    s.settle();  // the delayed fade runs the tutorial switch's parameters
    EXPECT_TRUE(near(s.background->color(), {0.2f, 0.15f, 0.1f, 1.0f}));
    EXPECT_FALSE(s.overlay_active());

    s.fader->fade_in_overlay();
    EXPECT_TRUE(s.overlay_active()) << "black at once";
    EXPECT_FLOAT_EQ(s.overlay->color.w, 1.0f);
    s.h.frames(12);
    EXPECT_FALSE(s.overlay_active());
}

TEST(Fader, RewardIsGrantedAtOnceWhenTheVideoIsNotReady) {
    Fader_scene s;
    s.settle();
    Global_settings::ad_score_counter = 70;
    // The second argument asks for a reward. No placement is ready, so there is no video to wait
    // for and the grant comes in the frame after the fade.
    s.fader->fade_out(false, true);
    s.h.frames(12);
    EXPECT_FALSE(s.fader->rewarded_ad_finished);
    EXPECT_TRUE(s.events().enabled) << "a reward fade gives input back at its end";
    s.h.frames(1);
    EXPECT_TRUE(s.fader->rewarded_ad_finished);
    EXPECT_FALSE(s.fader->show_reward);
    EXPECT_TRUE(s.ads->shown.empty());
    // The counter goes back to 0 when a video is shown; none was, so the 70 points stay.
    EXPECT_EQ(Global_settings::ad_score_counter, 70);
    EXPECT_EQ(s.saves(), 0) << "a reward fade does not save";
    EXPECT_EQ(s.scene_name(), "test");
}

TEST(Fader, RewardedVideoIsShownAndGrantsOnItsFinishReport) {
    Fader_scene s;
    s.settle();
    s.ads->ready = {"rewardedVideo"};
    Global_settings::ad_score_counter = 70;
    // A target is set as well, so that the last check shows a reward fade does not go on to load
    // it.
    s.fader->new_scene_name = "game";
    s.fader->fade_out(false, true);
    EXPECT_FALSE(s.music_fading()) << "only an interstitial fades the music here";
    s.h.frames(13);
    EXPECT_EQ(s.ads->shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(Global_settings::ad_score_counter, 0);
    EXPECT_FALSE(s.fader->rewarded_ad_finished);
    s.ads->finish("rewardedVideo");
    // The grant is visible straight after the report, with no frame in between.
    EXPECT_TRUE(s.fader->rewarded_ad_finished);
    s.h.frames(5);
    EXPECT_EQ(s.scene_name(), "test");
}

TEST(Fader, LoadingASceneCancelsAMusicFadeAndRestartsStoppedMusicWhenItIsOn) {
    struct Case {
        int play_music;
        bool playing_before;
        bool playing_after;
    };
    // In order: stopped music starts when the switch is on, stays silent when it is off, and music
    // that is already playing carries on.
    const Case cases[] = {{1, false, true}, {0, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("music switch " + std::to_string(c.play_music) +
                     (c.playing_before ? ", playing" : ", stopped"));
        Fader_scene s;
        s.settle();
        Records::play_music.value = c.play_music;
        if (c.playing_before) {
            s.music->play();
            // Thirty timer frames last 60 engine frames, so after two the fade is still under way
            // and load_scene() really has one to cancel.
            s.music->start_fade(30);
            s.h.frames(2);
        }
        s.fader->new_scene_name = "chest";
        // Called directly, without a fade. No frame runs before the checks, so they see the effect
        // of load_scene() alone.
        s.fader->load_scene();
        EXPECT_EQ(s.music_source->is_playing(), c.playing_after);
        EXPECT_FALSE(s.music_fading());
        if (c.playing_before) {
            EXPECT_GT(s.music_source->time(), 0.0f) << "playing music goes on, not restarted";
        } else if (c.playing_after) {
            EXPECT_FLOAT_EQ(s.music_source->time(), 0.0f) << "from the beginning";
        }
    }
}

TEST(Fader, CapturesTheMaterialColoursWhenAskedToAtCreation) {
    test::Harness h;
    auto material = std::make_shared<platform::Material>();
    const int tint = platform::Material::property_to_id("tint");
    material->set_color(tint, {0.5f, 1.0f, 0.0f, 1.0f});
    platform::Game_object& object = h.scene->create("fader");
    Fader* fader = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        fader = &object.add<Fader>();
        // The white colour and the −1 are placeholders; the checks below prove that both are
        // replaced.
        fader->mats.push_back({"tint", glm::vec4(1.0f), -1, material});
        // A one-time request: when it starts, the fader copies the material's present colour into
        // mats and clears the flag. The copy has to come before the material is blackened, or
        // black would be stored as its full colour.
        fader->update = true;
    }
    EXPECT_EQ(fader->mats[0].id, tint);
    EXPECT_EQ(fader->mats[0].color, glm::vec4(0.5f, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(fader->update);
    EXPECT_EQ(material->get_color(tint), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "and starts black";
}

TEST(Video, DimsTheBackgroundAndFadesItsTextIn) {
    Fader_scene s;
    s.settle();
    platform::Game_object& label = s.h.scene->create("label");
    platform::Text& text = label.add<platform::Text>();
    // The label starts hidden, so that its being active later can be put down to the video.
    label.set_active(false);
    Video* video = nullptr;
    {
        platform::Scene_manager::Build_scope scope(s.h.engine.scenes());
        video = &s.h.scene->create("video").add<Video>();
        // Two segments of 4 timer frames each, which makes 8 engine frames per segment.
        video->animation.keyframe_times = {4, 4};
        video->text = &text;
        video->fader = s.fader;
    }
    // It starts before the clock's advance in its first frame, so 4 frames (8 ticks) of
    // the first segment end in the 8th frame.
    s.h.frames(7);
    EXPECT_FALSE(label.active_self());
    s.h.frames(1);
    EXPECT_TRUE(label.active_self()) << "the first segment's end shows the text";
    EXPECT_FALSE(s.events().enabled) << "and starts the background fade";
    // Four of the second segment's eight frames put the text's alpha near 0.5, inside the limits
    // below.
    s.h.frames(4);
    EXPECT_GT(text.color.w, 0.3f);
    EXPECT_LT(text.color.w, 0.7f);
    // That makes 16 frames since the text appeared, enough for its own 8-frame fade and the
    // 12-frame background fade.
    s.h.frames(12);
    EXPECT_FLOAT_EQ(text.color.w, 1.0f);
    EXPECT_TRUE(near(s.background->color(), {0.2f, 0.15f, 0.1f, 1.0f}));
}

}  // namespace

TEST(Back_key, LeadsToTheMenuThroughTheFader) {
    Fader_scene s;
    Back_key* back = nullptr;
    {
        // The scope ends after the fader is assigned, so the key handler starts with its pointer
        // set.
        platform::Scene_manager::Build_scope scope(s.h.engine.scenes());
        back = &s.h.scene->create("back").add<Back_key>();
        back->fader = s.fader;
    }
    s.settle();
    EXPECT_FALSE(s.fader->leaving());
    // Keys are queued like touches, so the press is seen in the next frame.
    platform::Input::queue_key(platform::Key::escape, true);
    s.h.frames(1);
    EXPECT_TRUE(s.fader->leaving());
    EXPECT_EQ(s.fader->new_scene_name, "menu");
    // The release is queued before the long run so that the key is not held through it. Sixty
    // frames amply cover the 12 of the fade and the one that loads; "menu" brings no video to wait
    // for.
    platform::Input::queue_key(platform::Key::escape, false);
    s.h.frames(60);
    EXPECT_EQ(s.scene_name(), "menu");
    // Key state is static and would otherwise carry over into the next test.
    platform::Input::reset();
}
