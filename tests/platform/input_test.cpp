#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/scripted_input.h"

using platform::Input;
using platform::Key;
using platform::Script_event;
using platform::Touch_phase;

namespace {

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

    Input::begin_frame();
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::stationary);

    Input::queue_touch_move(7, {15, 20});
    Input::begin_frame();
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::moved);
    EXPECT_EQ(Input::touches()[0].delta, glm::vec2(5, 0));

    Input::queue_touch_up(7);
    Input::begin_frame();
    ASSERT_EQ(Input::touch_count(), 1);  // listed once more, as ended
    EXPECT_EQ(Input::touches()[0].phase, Touch_phase::ended);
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
    Input::begin_frame();
    ASSERT_EQ(Input::touch_count(), 1);
    EXPECT_EQ(Input::touches()[0].id, 2);
    EXPECT_EQ(Input::touches()[0].position, glm::vec2(120, 0));
}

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
    Input::begin_frame();
    EXPECT_TRUE(Input::key(Key::left));
    EXPECT_FALSE(Input::key_down(Key::left));
    EXPECT_TRUE(Input::mouse_button(0));
    EXPECT_FALSE(Input::mouse_button_down(0));
    EXPECT_EQ(Input::mouse_position(), glm::vec2(4, 5));
    EXPECT_FALSE(Input::mouse_button(7));  // out of range is simply "not held"
}

TEST(Player_input, ParsesEveryKind) {
    platform::Scripted_input script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a comment\n"
                     "5 touch_down 0 0.5 0.25\n"
                     "6 touch_move 0 0.6 0.25   # trailing comment\n"
                     "\n"
                     "7 touch_up 0\r\n"
                     "3 key_down space\n"
                     "4 key_up space\n"
                     "8 pause\n9 resume\n10 quit\n",
                     "in.txt", error))
        << error;
    const auto& events = script.events();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].kind, Script_event::Kind::key_down);  // replayed by frame
    EXPECT_EQ(events[0].key, Key::space);
    EXPECT_EQ(events[2].kind, Script_event::Kind::touch_down);
    EXPECT_EQ(events[2].point, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(events[7].kind, Script_event::Kind::quit);

    std::vector<int> frames;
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
        {"\n\n1", "in.txt:3: missing event kind"},
    };
    for (const Case& c : cases) {
        platform::Scripted_input script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "in.txt", error)) << c.text;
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
