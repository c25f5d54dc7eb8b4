/*
 * Feeds made-up touch, key, mouse and gamepad events into the static Input state and checks what a
 * game would read back. The frame tests queue events, call begin_frame to turn them into that
 * frame's view, then query it; a further begin_frame with nothing queued shows what is a one-frame
 * edge and what stays held. Since Input is shared by the whole process, the fixture resets it
 * around each of those tests. The remaining tests parse text scripts into events, checking their
 * order by frame and the messages for malformed lines or unreadable paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input.h"
#include "platform/scripted_input.h"

using platform::Device;
using platform::Input;
using platform::Key;
using platform::Navigation;
using platform::Pad_button;
using platform::Script_event;
using platform::Touch_phase;

namespace {

// Input has no instance to recreate, so a touch or held key would leak into the next test.
// Resetting before and after gives a clean start whatever ran earlier and leaves nothing behind,
// even when an ASSERT returns early.
class Input_frames : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

TEST_F(Input_frames, TouchPhasesAcrossFrames) {
    Input::queue_touch_down(7, {10, 20});
    Input::begin_frame();
    ASSERT_EQ(Input::touch_count(), 1);
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::began);
    EXPECT_EQ(Input::touches()[0].id, 7);

    // Nothing was queued since the last frame, so a finger that is still down turns from began to
    // stationary by itself.
    Input::begin_frame();
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::stationary);

    // The delta is the new position minus the last one: 15 - 10 = 5 across and 20 - 20 = 0 up.
    Input::queue_touch_move(7, {15, 20});
    Input::begin_frame();
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::moved);
    EXPECT_EQ(Input::touches()[0].delta, glm::vec2(5, 0));

    Input::queue_touch_up(7);
    Input::begin_frame();
    ASSERT_EQ(Input::touch_count(), 1);  // listed once more, as ended
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::ended);
    // The ended entry lives for one frame, so a reader has that single chance to see the release.
    Input::begin_frame();
    EXPECT_EQ(Input::touch_count(), 0);
}

TEST_F(Input_frames, TouchIdsStayWithTheirFingers) {
    Input::queue_touch_down(1, {0, 0});
    Input::queue_touch_down(2, {100, 0});
    Input::begin_frame();
    Input::queue_touch_up(1);
    Input::queue_touch_move(2, {120, 0});
    Input::begin_frame();
    // The frame before this one still lists finger 1 as ended. This second frame drops it, which
    // moves finger 2 to index 0 while its id stays 2, so code that follows a finger must match the
    // id and not the index.
    Input::begin_frame();
    ASSERT_EQ(Input::touch_count(), 1);
    EXPECT_EQ(Input::touches()[0].id, 2);
    EXPECT_EQ(Input::touches()[0].position, glm::vec2(120, 0));
}

// A tap can be shorter than a frame. Both edges must be reported together while the held state is
// already false, so code that polls just the held state would miss the tap.
TEST_F(Input_frames, PressAndReleaseWithinOneFrameAreBothSeen) {
    Input::queue_key(Key::space, true);
    Input::queue_key(Key::space, false);
    Input::queue_mouse_button(0, true);
    Input::queue_mouse_button(0, false);
    Input::queue_touch_down(3, {1, 1});
    Input::queue_touch_up(3);
    Input::begin_frame();
    EXPECT_TRUE(Input::key_down(Key::space));
    EXPECT_TRUE(Input::key_up(Key::space));
    EXPECT_FALSE(Input::key(Key::space));
    EXPECT_TRUE(Input::mouse_button_down(0));
    EXPECT_TRUE(Input::mouse_button_up(0));
    EXPECT_FALSE(Input::mouse_button(0));
    ASSERT_EQ(Input::touch_count(), 1);
    // The phase holds a single value and ended wins here, so began_this_frame is what tells a
    // reader that the touch also started in this frame.
    EXPECT_TRUE(Input::touches()[0].began_this_frame);
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::ended);
    Input::begin_frame();
    EXPECT_FALSE(Input::key_down(Key::space));
    EXPECT_FALSE(Input::mouse_button_down(0));
}

TEST_F(Input_frames, HeldKeysAndButtons) {
    Input::queue_key(Key::left, true);
    Input::queue_mouse_move({4, 5});
    Input::queue_mouse_button(0, true);
    Input::begin_frame();
    // The second frame moves past the press edge. What remains is the held state, and the mouse
    // position persists although no new move was queued.
    Input::begin_frame();
    EXPECT_TRUE(Input::key(Key::left));
    EXPECT_FALSE(Input::key_down(Key::left));
    EXPECT_TRUE(Input::mouse_button(0));
    EXPECT_FALSE(Input::mouse_button_down(0));
    EXPECT_EQ(Input::mouse_position(), glm::vec2(4, 5));
    EXPECT_FALSE(Input::mouse_button(7));  // out of range is simply "not held"
}

TEST_F(Input_frames, TheDeviceInUseIsTheOneUsedLast) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which is enough here
        // because they act on the static Input.
        void (*use)();
        Device after;  // starting from the gamepad
    };
    const Case cases[] = {
        {"a finger",
         [] {
             Input::queue_touch_down(1, {5, 5});
         },
         Device::touch},
        {"the mouse button", [] { Input::queue_mouse_button(0, true); }, Device::mouse},
        {"the mouse only moving",
         [] {
             Input::queue_mouse_move({9, 9});
         },
         Device::gamepad},
        {"an arrow", [] { Input::queue_key(Key::left, true); }, Device::keyboard},
        {"WASD", [] { Input::queue_key(Key::w, true); }, Device::keyboard},
        {"Tab", [] { Input::queue_key(Key::tab, true); }, Device::keyboard},
        {"Escape, which pointer players press too", [] { Input::queue_key(Key::escape, true); },
         Device::gamepad},
        {"space", [] { Input::queue_key(Key::space, true); }, Device::gamepad},
        {"a resting stick",
         [] {
             Input::queue_pad_stick({0.1f, -0.1f});
         },
         Device::gamepad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset();
        EXPECT_EQ(Input::device(), Device::touch);
        // A reset selects touch, so starting from there would hide the finger case. From the
        // gamepad, an unchanged result means the event did not count as a change of device.
        Input::set_device(Device::gamepad);
        c.use();
        Input::begin_frame();
        EXPECT_EQ(Input::device(), c.after);
    }
    // A resting stick never takes over; a pushed one does.
    Input::reset();
    // The table's resting stick began on the gamepad and could not show a wrong takeover. Starting
    // from touch does: 0.1 on both axes leaves touch selected, while 0.6 on one axis switches to
    // the gamepad.
    Input::queue_pad_stick({0.1f, 0.1f});
    Input::begin_frame();
    EXPECT_EQ(Input::device(), Device::touch);
    Input::queue_pad_stick({0.0f, 0.6f});
    Input::begin_frame();
    EXPECT_EQ(Input::device(), Device::gamepad);
    // Letting go of everything (focus lost, an ad) keeps it; a new engine does not.
    Input::release_all();
    // Read without a begin_frame, so release_all itself must leave the device alone.
    EXPECT_EQ(Input::device(), Device::gamepad);
    Input::reset();
    EXPECT_EQ(Input::device(), Device::touch);
}

TEST_F(Input_frames, ThePadSteersWithTheStickPastItsDeadZoneElseTheDpad) {
    struct Case {
        const char* what;
        glm::vec2 stick;
        std::vector<Pad_button> held;
        glm::vec2 steer;
    };
    // The stick inputs are built from the real constant, so the table stays valid if the dead zone
    // is tuned.
    const float z = Input::pad_dead_zone;
    // Past the zone the length is rescaled as (length - z) / (1 - z), so steering grows from 0
    // without a jump. With z = 0.2, half way is a stick at 0.6, giving 0.4 / 0.8 = 0.5. The corner
    // {1, 1} has length 1.414 and is cut to 1, or 0.7071 per axis, and two d-pad buttons give the
    // same diagonal. One NaN axis zeroes the whole vector, including the valid 0.5.
    const Case cases[] = {
        {"nothing", {0.0f, 0.0f}, {}, {0.0f, 0.0f}},
        {"a stick at rest", {z * 0.9f, 0.0f}, {}, {0.0f, 0.0f}},
        {"half way past the zone", {(1.0f + z) / 2.0f, 0.0f}, {}, {0.5f, 0.0f}},
        {"all the way down", {0.0f, -1.0f}, {}, {0.0f, -1.0f}},
        {"a corner, never more than full", {1.0f, 1.0f}, {}, {0.70710677f, 0.70710677f}},
        {"the d-pad", {0.0f, 0.0f}, {Pad_button::dpad_left}, {-1.0f, 0.0f}},
        {"the d-pad diagonally",
         {0.0f, 0.0f},
         {Pad_button::dpad_up, Pad_button::dpad_right},
         {0.70710677f, 0.70710677f}},
        {"the stick over the d-pad", {0.0f, 1.0f}, {Pad_button::dpad_down}, {0.0f, 1.0f}},
        {"not a number", {std::nanf(""), 0.5f}, {}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset();
        Input::queue_pad_stick(c.stick);
        for (Pad_button b : c.held)
            Input::queue_pad_button(b, true);
        Input::begin_frame();
        // A NaN result would fail here too, because its difference from the expected value is not
        // within the tolerance.
        EXPECT_NEAR(Input::pad_steer().x, c.steer.x, 1e-5f);
        EXPECT_NEAR(Input::pad_steer().y, c.steer.y, 1e-5f);
    }
}

TEST_F(Input_frames, MenuMovesComeFromKeysDpadAndOncePerStickPush) {
    struct Case {
        const char* what;
        void (*queue)();
        Navigation move;
    };
    // A slanted push goes to its larger axis: {0.2, -0.8} is down and {-0.7, 0.3} is left. A push
    // of 0.4 is too small to count.
    const Case cases[] = {
        {"up arrow", [] { Input::queue_key(Key::up, true); }, Navigation::up},
        {"Tab", [] { Input::queue_key(Key::tab, true); }, Navigation::next},
        {"d-pad right", [] { Input::queue_pad_button(Pad_button::dpad_right, true); },
         Navigation::right},
        {"stick pushed down",
         [] {
             Input::queue_pad_stick({0.2f, -0.8f});
         },
         Navigation::down},
        {"stick pushed left",
         [] {
             Input::queue_pad_stick({-0.7f, 0.3f});
         },
         Navigation::left},
        {"stick nudged",
         [] {
             Input::queue_pad_stick({0.4f, 0.0f});
         },
         Navigation::none},
        {"WASD steer but move no focus", [] { Input::queue_key(Key::d, true); }, Navigation::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset();
        c.queue();
        Input::begin_frame();
        EXPECT_EQ(Input::navigation(), c.move);
        // No release was queued, so the key, button or stick is still held, and yet the move must
        // not repeat.
        Input::begin_frame();
        EXPECT_EQ(Input::navigation(), Navigation::none) << "one move per press";
    }
    // The stick held over: nothing more until it comes back and is pushed again.
    Input::reset();
    // This push yields its one move in the first frame. The change to {0.95, 0.1} is still the
    // same push, so it adds nothing.
    Input::queue_pad_stick({0.9f, 0.0f});
    Input::begin_frame();
    Input::queue_pad_stick({0.95f, 0.1f});
    Input::begin_frame();
    EXPECT_EQ(Input::navigation(), Navigation::none);
    // The return to centre and the new push reach the same frame. Stick events must therefore be
    // handled one by one: keeping just the last value would look like an unbroken push and give no
    // move.
    Input::queue_pad_stick({0.0f, 0.0f});
    Input::queue_pad_stick({0.9f, 0.0f});
    Input::begin_frame();
    EXPECT_EQ(Input::navigation(), Navigation::right);
}

TEST_F(Input_frames, ConfirmBackAndPauseFromKeysAndPad) {
    Input::queue_pad_button(Pad_button::a, true);
    Input::begin_frame();
    EXPECT_TRUE(Input::confirm_down());
    // Confirm is one logical button fed by Enter and A. It goes down with the first source and up
    // with the last, so a second source adds no edge in between.
    Input::queue_key(Key::enter, true);
    Input::begin_frame();
    EXPECT_FALSE(Input::confirm_down()) << "already held by A";
    Input::queue_pad_button(Pad_button::a, false);
    Input::begin_frame();
    EXPECT_FALSE(Input::confirm_up()) << "Enter still holds it";
    EXPECT_TRUE(Input::confirm());
    Input::queue_key(Key::enter, false);
    Input::begin_frame();
    EXPECT_TRUE(Input::confirm_up());

    // B shows up as Key::escape, so code that handles the back key needs no separate pad check.
    Input::queue_pad_button(Pad_button::b, true);
    Input::queue_pad_button(Pad_button::start, true);
    Input::begin_frame();
    EXPECT_TRUE(Input::key_down(Key::escape)) << "B is the back key";
    EXPECT_TRUE(Input::pause_down());
    // Start is not released here. pause_down still turns false because it reports the press edge,
    // not the held state.
    Input::queue_pad_button(Pad_button::b, false);
    Input::begin_frame();
    EXPECT_TRUE(Input::key_up(Key::escape));
    EXPECT_FALSE(Input::pause_down());
}

TEST_F(Input_frames, NoPadLeftLetsGoOfWhatItHeld) {
    Input::queue_pad_count(1);
    Input::queue_pad_button(Pad_button::dpad_up, true);
    Input::queue_pad_stick({0.0f, 1.0f});
    Input::begin_frame();
    EXPECT_EQ(Input::pads(), 1);
    // Just the count is queued, with no button release and no centred stick. The drop to zero pads
    // must produce the up edge and the zero steer, or an unplugged pad would keep steering.
    Input::queue_pad_count(0);
    Input::begin_frame();
    EXPECT_EQ(Input::pads(), 0);
    EXPECT_FALSE(Input::pad_button(Pad_button::dpad_up));
    EXPECT_TRUE(Input::pad_button_up(Pad_button::dpad_up));
    EXPECT_EQ(Input::pad_steer(), glm::vec2(0.0f));
}

TEST_F(Input_frames, TheStrongestRumbleOfAFrameIsTakenOnce) {
    float strength = 0.0f;
    int ms = 0;
    EXPECT_FALSE(Input::take_rumble(strength, ms));
    // Strength and length are merged separately: 0.9 replaces 0.3, but the longer 80 ms survives
    // the 40 ms of the stronger request. The 0.5 request is dropped whole, otherwise the length
    // would be 500, and the one with zero length is dropped before its strength can count.
    Input::request_rumble(0.3f, 80);
    Input::request_rumble(0.9f, 40);
    Input::request_rumble(0.5f, 500);  // weaker: ignored
    Input::request_rumble(2.0f, 0);    // no length: ignored
    ASSERT_TRUE(Input::take_rumble(strength, ms));
    EXPECT_FLOAT_EQ(strength, 0.9f);
    EXPECT_EQ(ms, 80);
    EXPECT_FALSE(Input::take_rumble(strength, ms));
    // Strength is capped at 1, so 3.0 comes back as 1.0. This also shows that taking the last
    // request left room for a new one.
    Input::request_rumble(3.0f, 10);
    ASSERT_TRUE(Input::take_rumble(strength, ms));
    EXPECT_FLOAT_EQ(strength, 1.0f);
}

TEST(Player_input, ParsesEveryKind) {
    platform::Scripted_input script;
    std::string error;
    // The text mixes a comment line, a trailing comment, a blank line and a CRLF ending, none of
    // which may produce an event or an error. ASSERT stops the test on failure, so the indexing
    // below cannot run on an empty list.
    ASSERT_TRUE(
        script.parse("# a comment\n"
                     "5 touch_down 0 0.5 0.25\n"
                     "6 touch_move 0 0.6 0.25   # trailing comment\n"
                     "\n"
                     "7 touch_up 0\r\n"
                     "3 key_down space\n"
                     "4 key_up space\n"
                     "8 pause\n9 resume\n10 quit\n"
                     "11 pad_down dpad_left\n12 pad_up start\n13 pad_stick -0.5 1\n",
                     "in.txt", error))
        << error;
    const auto& events = script.events();
    // Indices follow frame numbers, not text order: the key events of frames 3 and 4 come first,
    // so touch_down from frame 5 is at index 2 and quit from frame 10 at index 7.
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[8].kind, Script_event::Kind::pad_down);
    EXPECT_EQ(events[8].button, Pad_button::dpad_left);
    EXPECT_EQ(events[9].kind, Script_event::Kind::pad_up);
    EXPECT_EQ(events[9].button, Pad_button::start);
    EXPECT_EQ(events[10].kind, Script_event::Kind::pad_stick);
    EXPECT_EQ(events[10].point, glm::vec2(-0.5f, 1.0f));
    EXPECT_EQ(events[0].kind, Script_event::Kind::key_down);  // replayed by frame
    EXPECT_EQ(events[0].key, Key::space);
    EXPECT_EQ(events[2].kind, Script_event::Kind::touch_down);
    EXPECT_EQ(events[2].point, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(events[7].kind, Script_event::Kind::quit);

    std::vector<int> frames;
    // Asking for frame 5 also delivers the events of frames 3 and 4, so events are not lost when
    // earlier frames were not asked for.
    script.for_frame(5, [&](const Script_event& e) { frames.push_back(e.frame); });
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 5}));
}

TEST(Player_input, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"x touch_down 0 0.5 0.5", "in.txt:1: expected a frame number"},
        {"-1 quit", "in.txt:1: expected a frame number"},
        {"1 quit\n2 jump", "in.txt:2: unknown event kind 'jump'"},
        {"1 touch_down 0 0.5", "in.txt:1: touch_down takes ID X Y"},
        {"1 touch_down 0 0.5 1.5", "in.txt:1: X and Y must lie between 0 and 1"},
        {"1 touch_move 0 a 0.5", "in.txt:1: X and Y must be numbers"},
        {"1 touch_up -3", "in.txt:1: touch ID must be a whole number"},
        {"1 key_down hyperspace", "in.txt:1: unknown key 'hyperspace'"},
        {"1 pause now", "in.txt:1: pause takes no arguments"},
        {"1 pad_down turbo", "in.txt:1: unknown pad button 'turbo'"},
        {"1 pad_up", "in.txt:1: pad_up takes BUTTON"},
        {"1 pad_stick 0.5", "in.txt:1: pad_stick takes X Y"},
        {"1 pad_stick 0 -1.5", "in.txt:1: X and Y must lie between -1 and 1"},
        {"1 pad_stick x 0", "in.txt:1: X and Y must be numbers"},
        {"\n\n1", "in.txt:3: missing event kind"},
    };
    for (const Case& c : cases) {
        platform::Scripted_input script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "in.txt", error)) << c.text;
        // rfind with position 0 matches at the start alone, making this a prefix test that allows
        // more detail after the message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
        EXPECT_TRUE(script.events().empty());
    }
}

TEST(Player_input, UnreadableFileIsAnError) {
    platform::Scripted_input script;
    std::string error;
    EXPECT_FALSE(script.load("/nonexistent/input.txt", error));
    EXPECT_NE(error.find("/nonexistent/input.txt"), std::string::npos);
    EXPECT_FALSE(script.load("/tmp", error));  // a folder is not a script
}

}  // namespace
