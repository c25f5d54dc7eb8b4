/*
 * Drives the widgets scene by touches queued at the centres of its elements and reads the outcome
 * from labels, active flags and the active scene. The fixture starts the game, loads the scene and
 * waits out the fader, so each test begins with buttons that take input. A tap queues its touches
 * and then runs one frame, in which the scene handles them; slower effects, such as the window and
 * the fade, need further frames.
 */
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "content/startup.h"
#include "content/widgets_scene.h"
#include "frontend/fader.h"
#include "frontend/frontend_fixture.h"
#include "frontend/press_button.h"
#include "progression/match_choice.h"
#include "platform/options.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "progression/records.h"

namespace {

using glm::vec2;

/// The widgets scene on a headless engine, driven by touches at its elements' centres.
class Widgets_scene_test : public ::testing::Test {
protected:
    /// The game's own start-up (records in memory), then the widgets scene once its fader
    /// has faded in and the buttons take input.
    Widgets_scene_test() {
        std::string error;
        EXPECT_TRUE(game_setup().prepare(h.engine, platform::Options{}, error)) << error;
        h.engine.ui().set_screen_size(540, 960);
        // The leave button loads a scene by this name. Its builder does nothing, so the test sees
        // the switch alone.
        h.engine.scenes().register_scene("sandbox", [](platform::Scene&) {});
        scene = h.engine.scenes().load_scene_now(widgets_scene_name);
        h.frames(ticks_in_frames(Fader::load_delay_frames + Fader::fade_frames + 1));
    }
    // The three values below are static and outlive the engine, so they are put back for the next
    // test. The scenes are unloaded while the harness still exists, since a destructor's body runs
    // before its members are destroyed.
    ~Widgets_scene_test() override {
        h.engine.scenes().unload_all();
        Records::reset_for_tests();
        Startup::done = false;
        Match_choice::racket_in_use = {};
    }

    platform::Game_object& object(const char* name) const {
        platform::Game_object* found = scene->find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    const std::string& text_of(const char* name) const {
        return object(name).get<platform::Text>()->text;
    }

    /// Engine frames of 1/60 s that cover this many ticks of the frame clock (1/30 s each).
    static int ticks_in_frames(int ticks) { return ticks * 2; }

    /// Presses and releases in the same frame at the centre of an element.
    void tap(const char* name) {
        const vec2 p = object(name).transform().screen_rect.center();
        platform::Input::queue_touch_down(7, p);
        platform::Input::queue_touch_up(7);
        h.frames(1);
    }

    test::Harness h;
    platform::Scene* scene = nullptr;
};

TEST_F(Widgets_scene_test, ThePressButtonCountsAClickPressedAndReleasedInOneFrame) {
    platform::Game_object& button = object("red_button");
    // The button's flags are cleared at the end of the frame, before tap returns, so the test
    // reads the probe's copies instead.
    auto& probe = button.add<frontend_test::Flag_probe>();
    probe.button = button.get<Button_state>();
    tap("red_button");
    EXPECT_TRUE(probe.down);
    EXPECT_TRUE(probe.up);
    EXPECT_TRUE(probe.click);
    EXPECT_FALSE(button.get<Press_button>()->is_down);
    EXPECT_EQ(text_of("click_label"), "clicks: 1");
    EXPECT_TRUE(object("plus_one").active_self());
}

TEST_F(Widgets_scene_test, TheToggleChangesOnThePressAndStaysOnAfterTheRelease) {
    const vec2 p = object("toggle").transform().screen_rect.center();
    const Press_button& toggle = *object("toggle").get<Press_button>();
    platform::Input::queue_touch_down(1, p);
    h.frames(1);
    EXPECT_TRUE(toggle.is_down);
    EXPECT_EQ(text_of("music_label"), "music: on");
    platform::Input::queue_touch_up(1);
    h.frames(1);
    // The release changes nothing; it takes the second press, inside tap, to switch the toggle
    // off.
    EXPECT_TRUE(toggle.is_down);
    tap("toggle");
    EXPECT_FALSE(toggle.is_down);
    EXPECT_EQ(text_of("music_label"), "music: off");
}

TEST_F(Widgets_scene_test, TheWindowOpensToFullSizeAndClosesAgain) {
    platform::Game_object& window = object("window");
    EXPECT_FALSE(window.active_self());
    tap("open_window");
    EXPECT_TRUE(window.active_self());
    // Forty frames of 1/60 s are 20 authored frames, four more than the opening takes, so the
    // scale has settled by the check.
    h.frames(40);  // 16 authored frames of appearing, at 60 frames per second
    EXPECT_FLOAT_EQ(window.transform().local_scale().x, 1.0f);

    tap("close_window");
    h.frames(14);
    EXPECT_FALSE(window.active_self());
}

TEST_F(Widgets_scene_test, TheArrowsTurnThePagesRoundTheEnds) {
    tap("arrow_left");
    EXPECT_EQ(text_of("page_label"), "page 5 of 5");
    // From page 5 the first press wraps to page 1 and the second reaches page 2.
    tap("arrow_right");
    tap("arrow_right");
    EXPECT_EQ(text_of("page_label"), "page 2 of 5");
}

TEST_F(Widgets_scene_test, TheLeaveButtonFadesOutAndLoadsTheSandbox) {
    tap("to_sandbox");
    EXPECT_EQ(h.engine.scenes().active_scene()->name(), widgets_scene_name)
        << "the scene stays while the fader fades out";
    // The fade is counted in ticks of two engine frames each; two ticks more leave room for the
    // load after it.
    h.frames(ticks_in_frames(Fader::fade_frames + 2));
    ASSERT_NE(h.engine.scenes().active_scene(), nullptr);
    EXPECT_EQ(h.engine.scenes().active_scene()->name(), "sandbox");
}

}  // namespace
