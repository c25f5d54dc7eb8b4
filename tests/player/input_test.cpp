#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/clock_fixture.h"
#include "core/global_settings.h"
#include "match/match.h"
#include "platform/input.h"
#include "platform/math.h"
#include "player/player_input.h"
#include "player/touch_feed.h"
#include "support/match_parts.h"

namespace {

using platform::Input;
using platform::Key;

/// A match controller that is never woken, holding the stick's tuning on a screen of the
/// reference size (its pixels are the stick's): a 50-pixel radius (a quarter inch) and a
/// dead zone of a fifth of it.
class Input_fixture : public test::Clock_fixture {
protected:
    Input_fixture() {
        Input::reset();
        platform::Game_object& settings_object = h.scene->create("settings");
        settings = &settings_object.add<Global_settings>();
        platform::Game_object& match_object = h.scene->create("match");
        match_object.set_active(false);
        match = &match_object.add<Match>();
        test::give_match_parts(*h.scene, *match);
        match->dpi = Match::reference_dpi;
        match->tuning.stick_radius_inch = 0.25f;
        match->tuning.stick_dead_zone = 0.2f;
        input = &h.scene->create("input").add<Player_input>();
        input->match = match;
        input->angle_speed = 10.0f;
        frames(1);
    }
    ~Input_fixture() override { Input::reset(); }

    /// One frame: the queued events apply, then the reader runs.
    void step() {
        frames(1);
        input->do_update({0.0f, 0.0f});
    }
    void down(int id, glm::vec2 p) {
        Input::queue_touch_down(id, p);
        step();
    }
    void move(int id, glm::vec2 p) {
        Input::queue_touch_move(id, p);
        step();
    }
    void up(int id) {
        Input::queue_touch_up(id);
        step();
    }
    void keys(const std::vector<Key>& pressed, bool held = true) {
        for (Key k : pressed)
            Input::queue_key(k, held);
        step();
    }

    const Player_input::Stick_data& stick() const { return input->stick_data; }

    Global_settings* settings = nullptr;
    Match* match = nullptr;
    Player_input* input = nullptr;
};

void expect_vec(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

using Touch_stick = Input_fixture;

TEST_F(Touch_stick, ANewFingerCentresTheStickAndStandsStill) {
    step();
    EXPECT_FALSE(stick().touched);
    expect_vec(stick().direction, {-1.0f, 0.0f});  // aims left before anything moved

    down(3, {200.0f, 300.0f});
    EXPECT_TRUE(stick().touched);
    EXPECT_EQ(input->finger_index, 3);
    expect_vec(stick().center, {200.0f, 300.0f});
    expect_vec(stick().position, {200.0f, 300.0f});
    EXPECT_FLOAT_EQ(stick().radius, 50.0f);
    EXPECT_FALSE(input->is_running());
    expect_vec(stick().direction, {-1.0f, 0.0f});
    EXPECT_FALSE(stick().racket_down);
}

TEST_F(Touch_stick, TheDeadZoneKeepsTheLastDirection) {
    down(1, {200.0f, 300.0f});
    struct Case {
        const char* what;
        glm::vec2 finger;
        glm::vec2 run;  // expected run direction afterwards
    };
    const Case cases[] = {
        {"just inside the dead zone: still standing", {209.0f, 300.0f}, {0.0f, 0.0f}},
        {"beyond the dead zone, inside the ring", {200.0f, 330.0f}, {0.0f, 1.0f}},
        {"back inside the dead zone: keeps running up", {203.0f, 301.0f}, {0.0f, 1.0f}},
        {"diagonally down-right", {230.0f, 270.0f}, {0.70710677f, -0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move(1, c.finger);
        expect_vec(stick().run_direction, c.run);
        expect_vec(stick().center, {200.0f, 300.0f});  // inside the ring it stays put
        if (c.run != glm::vec2(0.0f)) expect_vec(stick().direction, c.run);
    }
}

TEST_F(Touch_stick, TheCentreFollowsAFingerBeyondTheRing) {
    down(1, {200.0f, 300.0f});
    move(1, {350.0f, 300.0f});                     // three radii to the right
    expect_vec(stick().center, {300.0f, 300.0f});  // dragged so the finger sits on the ring
    expect_vec(stick().run_direction, {1.0f, 0.0f});

    // Back left: relative to the dragged centre the finger is left of it at once.
    move(1, {289.0f, 300.0f});
    expect_vec(stick().run_direction, {-1.0f, 0.0f});
    expect_vec(stick().center, {300.0f, 300.0f});
}

TEST_F(Touch_stick, LiftingTheLastFingerStopsAndFreesTheStick) {
    down(1, {200.0f, 300.0f});
    move(1, {240.0f, 300.0f});
    up(1);  // listed once more in the frame it ends
    up(1);
    EXPECT_FALSE(stick().touched);
    EXPECT_EQ(input->finger_index, -1);
    EXPECT_FALSE(input->is_running());
    expect_vec(stick().position, {0.0f, 0.0f});
    expect_vec(stick().direction, {1.0f, 0.0f});  // still aims the way it last ran

    down(2, {50.0f, 60.0f});  // a new finger: a new centre, standing still
    expect_vec(stick().center, {50.0f, 60.0f});
    EXPECT_FALSE(input->is_running());
    expect_vec(stick().direction, {1.0f, 0.0f});
}

TEST_F(Touch_stick, ASecondFingerIsIgnoredUntilTheOwnerLifts) {
    down(1, {200.0f, 300.0f});
    move(1, {200.0f, 260.0f});  // running down
    down(2, {400.0f, 500.0f});
    EXPECT_EQ(input->finger_index, 1);
    move(2, {480.0f, 500.0f});
    expect_vec(stick().run_direction, {0.0f, -1.0f});

    Input::queue_touch_up(1);
    step();
    step();  // the owner has left the list: the resting finger takes over
    EXPECT_EQ(input->finger_index, 2);
    expect_vec(stick().center, {480.0f, 500.0f});
    expect_vec(stick().run_direction, {0.0f, -1.0f});  // until it moves beyond the dead zone
    move(2, {480.0f, 540.0f});
    expect_vec(stick().run_direction, {0.0f, 1.0f});
}

TEST_F(Touch_stick, DisabledInputReportsNothingButKeepsTheFinger) {
    down(1, {200.0f, 300.0f});
    input->disabled = true;
    move(1, {240.0f, 300.0f});
    EXPECT_FALSE(stick().touched);
    EXPECT_FALSE(input->is_running());
    EXPECT_EQ(input->finger_index, 1);
    expect_vec(stick().direction, {1.0f, 0.0f});

    input->disabled = false;
    step();  // the same finger still owns the stick, centre unchanged
    EXPECT_TRUE(stick().touched);
    expect_vec(stick().center, {200.0f, 300.0f});
    expect_vec(stick().run_direction, {1.0f, 0.0f});
}

TEST_F(Touch_stick, AHeldMouseButtonStandsInForAFingerOnTheDesktop) {
    Input::queue_mouse_move({100.0f, 100.0f});
    Input::queue_mouse_button(0, true);
    step();
    EXPECT_TRUE(stick().touched);
    expect_vec(stick().center, {100.0f, 100.0f});
    Input::queue_mouse_move({100.0f, 40.0f});
    step();
    expect_vec(stick().center, {100.0f, 90.0f});
    expect_vec(stick().run_direction, {0.0f, -1.0f});
    // A finger landing takes the stick from the mouse, centred under it.
    down(7, {300.0f, 300.0f});
    EXPECT_EQ(input->finger_index, 7);
    expect_vec(stick().center, {300.0f, 300.0f});

    input->mouse_stands_in = false;
    up(7);
    up(7);
    EXPECT_FALSE(stick().touched);
}

TEST_F(Touch_stick, TheSameFingerPathReadsTheSameAtEveryPixelSize) {
    // A finger path in fractions of the screen's short side, on portrait screens whose short
    // side is this many pixels (dpi from it, as the match's builder sets it). The stick reads
    // it in reference pixels (540 to the short side), so its centre, radius and directions
    // are the same on every screen, and it is drawn back under the finger.
    struct Step {
        const char* what;
        glm::vec2 finger;  // fractions of the short side, from the bottom-left
        glm::vec2 center;  // expected stick centre, fractions of the short side
        glm::vec2 run;
    };
    // The radius is 50 of the 540 reference pixels, the dead zone 10.
    const float ring = 50.0f / 540.0f;
    const Step path[] = {
        {"down", {0.5f, 0.3f}, {0.5f, 0.3f}, {0.0f, 0.0f}},
        {"a small move stays in the dead zone", {0.51f, 0.3f}, {0.5f, 0.3f}, {0.0f, 0.0f}},
        {"beyond the dead zone: up", {0.5f, 0.36f}, {0.5f, 0.3f}, {0.0f, 1.0f}},
        {"beyond the ring: the centre follows", {0.8f, 0.3f}, {0.8f - ring, 0.3f}, {1.0f, 0.0f}},
    };
    for (const int short_side : {270, 540, 720, 1080}) {
        SCOPED_TRACE("short side " + std::to_string(short_side));
        Input::reset();
        input->stick_data = {};
        input->finger_index = -1;
        match->dpi = static_cast<float>(short_side) / Match::phone_width_inches;
        const float pixels = static_cast<float>(short_side);
        bool first = true;
        for (const Step& step : path) {
            SCOPED_TRACE(step.what);
            if (first)
                down(1, step.finger * pixels);
            else
                move(1, step.finger * pixels);
            first = false;
            EXPECT_FLOAT_EQ(stick().radius, 50.0f);
            expect_vec(stick().center, step.center * 540.0f, 1e-3f);
            expect_vec(stick().position, step.finger * 540.0f, 1e-3f);
            expect_vec(stick().run_direction, step.run);
            expect_vec(input->to_screen(stick().position), step.finger * pixels, 1e-3f);
        }
        up(1);
        up(1);
        // The mouse is read the same way.
        Input::queue_mouse_move(glm::vec2(0.25f, 0.5f) * pixels);
        Input::queue_mouse_button(0, true);
        step();
        expect_vec(stick().center, glm::vec2(0.25f, 0.5f) * 540.0f, 1e-3f);
        Input::queue_mouse_button(0, false);
        step();
    }
}

/// A built-in player's fingers.
class Scripted_fingers final : public Touch_feed {
public:
    const std::vector<platform::Touch>& touches() const override { return list; }
    std::vector<platform::Touch> list;
};

TEST_F(Touch_stick, AFeedReplacesTheScreensTouchesAndSpeaksReferencePixels) {
    Scripted_fingers fingers;
    input->touch_feed = &fingers;
    down(1, {200.0f, 300.0f});  // a real finger is not read while a feed is set
    EXPECT_FALSE(stick().touched);

    // On a screen of half the reference size the feed's fingers are still taken as they are.
    match->dpi = Match::reference_dpi * 0.5f;
    fingers.list.push_back({9, {10.0f, 10.0f}});
    step();
    EXPECT_EQ(input->finger_index, 9);
    EXPECT_EQ(stick().center, glm::vec2(10.0f, 10.0f));
    fingers.list[0].position = {10.0f, 18.0f};  // 8 of the dead zone's 10
    step();
    EXPECT_FALSE(input->is_running());
    fingers.list[0].position = {10.0f, 40.0f};
    step();
    expect_vec(stick().run_direction, {0.0f, 1.0f});
    EXPECT_FLOAT_EQ(stick().radius, 50.0f);
    fingers.list.clear();
    step();
    EXPECT_FALSE(input->is_running());
}

class Keyboard : public Input_fixture {
protected:
    Keyboard() { settings->is_mobile = false; }
};

TEST_F(Keyboard, KeysSteerAndOppositeKeysCancel) {
    struct Case {
        const char* what;
        std::vector<Key> held;
        glm::vec2 run;
    };
    const float r = 0.70710677f;
    const std::vector<Case> cases = {
        {"nothing", {}, {0.0f, 0.0f}},
        {"left arrow", {Key::left}, {-1.0f, 0.0f}},
        {"D", {Key::d}, {1.0f, 0.0f}},
        {"up and down", {Key::up, Key::down}, {0.0f, 0.0f}},
        {"W and S", {Key::w, Key::s}, {0.0f, 0.0f}},
        {"W, A and S stand still", {Key::w, Key::a, Key::s}, {0.0f, 0.0f}},
        {"W, A, S and D stand still too", {Key::w, Key::a, Key::s, Key::d}, {0.0f, 0.0f}},
        {"up, left and down arrows go left", {Key::up, Key::left, Key::down}, {-1.0f, 0.0f}},
        {"S and D: down-right", {Key::s, Key::d}, {r, -r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset();
        input->stick_data.run_direction = {0.0f, 0.0f};
        keys(c.held);
        expect_vec(stick().run_direction, c.run);
        EXPECT_TRUE(stick().touched);
    }
}

TEST_F(Keyboard, QuarterTurnsTurnSmoothlyAndReversalsSnap) {
    keys({Key::left});
    expect_vec(stick().run_direction, {-1.0f, 0.0f});
    keys({Key::up});  // left and up: toward the up-left diagonal, 10° per tick
    expect_vec(stick().run_direction, platform::math::direction_from_angle(170.0f));
    step();
    expect_vec(stick().run_direction, platform::math::direction_from_angle(160.0f));
    for (int i = 0; i < 4; ++i)
        step();
    expect_vec(stick().run_direction, platform::math::direction_from_angle(135.0f));
    expect_vec(stick().direction, platform::math::direction_from_angle(135.0f));

    // At 30 fps a frame is two ticks, so the turn is twice as far per frame.
    Input::queue_key(Key::up, false);  // back toward left
    frames(1, 1.0 / 30.0);
    input->do_update({0.0f, 0.0f});
    expect_vec(stick().run_direction, platform::math::direction_from_angle(155.0f));

    Input::reset();
    keys({Key::right});  // a reversal snaps
    expect_vec(stick().run_direction, {1.0f, 0.0f});
    Input::reset();
    step();
    EXPECT_FALSE(input->is_running());
    expect_vec(stick().direction, {1.0f, 0.0f});
}

TEST_F(Keyboard, SpaceSwingsOnlyInTheFrameItGoesDown) {
    keys({Key::space});
    EXPECT_TRUE(stick().racket_down);
    step();
    EXPECT_FALSE(stick().racket_down);
    input->disabled = true;
    keys({Key::space}, false);
    keys({Key::space, Key::left});
    EXPECT_FALSE(stick().racket_down);
    EXPECT_FALSE(stick().touched);
    EXPECT_FALSE(input->is_running());
}

// ---- The device in use takes over ----

using Devices = Input_fixture;

TEST_F(Devices, EachDeviceTakesOverTheMatchAsSoonAsItIsUsed) {
    struct Case {
        const char* what;
        void (*use)();
        bool touch_mode;
        bool drawn;  // the stick's ring and knob
    };
    const Case cases[] = {
        {"an arrow key", [] { Input::queue_key(Key::left, true); }, false, false},
        {"a finger",
         [] {
             Input::queue_touch_down(1, {100.0f, 100.0f});
         },
         true, true},
        {"W", [] { Input::queue_key(Key::w, true); }, false, false},
        {"the mouse",
         [] {
             Input::queue_mouse_move({80.0f, 80.0f});
             Input::queue_mouse_button(0, true);
         },
         true, true},
        {"the arrows again", [] { Input::queue_key(Key::down, true); }, false, false},
        {"a pad's stick",
         [] {
             Input::queue_pad_stick({0.0f, 0.9f});
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::release_all();
        step();
        c.use();
        step();
        EXPECT_EQ(settings->is_mobile, c.touch_mode);
        EXPECT_TRUE(stick().touched);
        EXPECT_EQ(stick().drawn, c.drawn);
    }
}

TEST_F(Devices, APadSteersInTouchModeWithoutADrawnStick) {
    Input::queue_pad_stick({0.0f, Input::pad_dead_zone * 0.5f});  // at rest
    step();
    EXPECT_FALSE(stick().touched);
    Input::queue_pad_stick({-0.6f, 0.6f});
    step();
    EXPECT_TRUE(stick().touched);
    EXPECT_FALSE(stick().drawn);
    expect_vec(stick().run_direction, {-0.70710677f, 0.70710677f});
    expect_vec(stick().direction, {-0.70710677f, 0.70710677f});
    EXPECT_FALSE(stick().racket_down) << "the racket swings by itself";

    // A finger outranks the pad while it is down.
    down(2, {200.0f, 200.0f});
    move(2, {260.0f, 200.0f});
    EXPECT_TRUE(stick().drawn);
    expect_vec(stick().run_direction, {1.0f, 0.0f});

    input->disabled = true;
    step();
    EXPECT_FALSE(stick().touched);
    EXPECT_FALSE(stick().drawn);
    EXPECT_FALSE(input->is_running());
}

TEST_F(Devices, ABuiltInPlayerKeepsTouchModeWhateverTheKeys) {
    Scripted_fingers fingers;
    input->touch_feed = &fingers;
    keys({Key::left});
    EXPECT_TRUE(settings->is_mobile);
    EXPECT_FALSE(input->is_running());
    Input::queue_pad_stick({1.0f, 0.0f});
    step();
    EXPECT_FALSE(input->is_running()) << "nor does the pad steer it";
}

}  // namespace
