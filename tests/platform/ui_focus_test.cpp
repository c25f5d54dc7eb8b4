// The focus that keys and pads move between UI elements: where it appears, where the
// directions and Tab take it, what confirm sends, and when it hides or passes on.

#include "platform/event_system.h"
#include "platform/input.h"
#include "ui_support.h"

namespace {

using platform::Input;
using platform::Key;
using Strings = std::vector<std::string>;
using ui_test::box;

/// A button that takes the focus and logs its events; as a slider it keeps left and right.
class Focus_target final : public platform::Behaviour, public platform::Pointer_handler {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool slider = false;
    bool preferred = false;
    int steps = 0;
    int last_pointer = 0;

    bool accepts_focus() const override { return true; }
    bool presses_on_confirm() const override { return !slider; }
    bool prefers_focus() const override { return preferred; }
    bool on_focus_move(platform::Navigation move) override {
        if (!slider || (move != platform::Navigation::left && move != platform::Navigation::right))
            return false;
        steps += move == platform::Navigation::right ? 1 : -1;
        return true;
    }
    void on_pointer_enter(const platform::Pointer_event& e) override { add("enter", e); }
    void on_pointer_down(const platform::Pointer_event& e) override { add("down", e); }
    void on_pointer_up(const platform::Pointer_event& e) override { add("up", e); }
    void on_pointer_click(const platform::Pointer_event& e) override { add("click", e); }
    void on_pointer_exit(const platform::Pointer_event& e) override { add("exit", e); }

private:
    void add(const char* what, const platform::Pointer_event& e) {
        last_pointer = e.pointer_id;
        if (log) log->push_back(name + ":" + what);
    }
};

/// Six buttons in two rows on a 400 x 300 screen:
///   a b c     (top row, y 200..250)
///   d e f     (bottom row, y 50..100)
class Ui_focus : public ui_test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        canvas = &make_canvas();
        const char* names[] = {"a", "b", "c", "d", "e", "f"};
        for (int i = 0; i < 6; ++i) {
            const float x = 40.0f + 130.0f * static_cast<float>(i % 3);
            const float y = i < 3 ? 200.0f : 50.0f;
            platform::Image& image = make_image(*canvas, box(x, y, 60, 50), {1, 1, 1, 1}, names[i]);
            Focus_target& t = image.game_object().add<Focus_target>();
            t.log = &log;
            t.name = names[i];
            targets.push_back(&t);
        }
        frame();
    }

    platform::Event_system& events() { return ui().event_system(); }
    std::string focused() {
        platform::Game_object* object = events().focused();
        return object && events().focus_shown() ? object->name : "(hidden)";
    }
    void press(Key key) {
        Input::queue_key(key, true);
        frame();
        Input::queue_key(key, false);
        frame();
    }

    platform::Game_object* canvas = nullptr;
    std::vector<Focus_target*> targets;
};

TEST_F(Ui_focus, TheFirstMoveShowsItNearTheCentreAndTheDirectionsMoveItThatWay) {
    EXPECT_EQ(focused(), "(hidden)");
    struct Step {
        Key key;
        const char* focused;
    };
    const Step steps[] = {
        {Key::left, "b"},  // only shows it, on the one nearest the screen's centre
        {Key::left, "a"}, {Key::left, "a"},  // nothing further left: it stays
        {Key::down, "d"}, {Key::right, "e"}, {Key::right, "f"},
        {Key::up, "c"},   {Key::up, "c"},    {Key::left, "b"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(platform::key_name(s.key));
        press(s.key);
        EXPECT_EQ(focused(), s.focused);
    }
    EXPECT_TRUE(log.empty()) << "moving presses nothing";
}

TEST_F(Ui_focus, TabGoesOnInReadingOrderAndWrapsToTheFirst) {
    press(Key::tab);  // shows it on b
    Strings order;
    for (int i = 0; i < 6; ++i) {
        press(Key::tab);
        order.push_back(focused());
    }
    EXPECT_EQ(order, (Strings{"c", "d", "e", "f", "a", "b"}));
}

TEST_F(Ui_focus, ConfirmPressesLikeAFingerAtItsCentreAndClicksOnRelease) {
    press(Key::right);  // shows it on b
    log.clear();
    Input::queue_key(Key::enter, true);
    frame();
    EXPECT_EQ(log, (Strings{"b:enter", "b:down"}));
    EXPECT_EQ(targets[1]->last_pointer, platform::Event_system::focus_pointer_id);
    frame();  // held: nothing more
    Input::queue_key(Key::enter, false);
    frame();
    EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:up", "b:click", "b:exit"}));

    // Moving away while held lets go without a click.
    log.clear();
    Input::queue_key(Key::enter, true);
    frame();
    press(Key::right);
    Input::queue_key(Key::enter, false);
    frame();
    EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:up", "b:exit"}));
    EXPECT_EQ(focused(), "c");
}

TEST_F(Ui_focus, TheFirstConfirmOnlyShowsTheFocus) {
    press(Key::enter);
    EXPECT_EQ(focused(), "b");
    EXPECT_TRUE(log.empty());
}

TEST_F(Ui_focus, AnElementThatPrefersTheFocusTakesItFirstAndWhenItPassesOn) {
    targets[5]->preferred = true;  // f, a window's own button say
    press(Key::up);
    EXPECT_EQ(focused(), "f") << "not b, nearer the centre";
    press(Key::left);
    press(Key::up);
    EXPECT_EQ(focused(), "b");
    targets[1]->game_object().set_active(false);
    frame();
    EXPECT_EQ(focused(), "f") << "b went: f before the nearer a and c";
}

TEST_F(Ui_focus, APointerHidesItAndTheNextMoveShowsItWhereItWas) {
    press(Key::right);
    press(Key::right);
    ASSERT_EQ(focused(), "c");
    touch_down(1, {5.0f, 5.0f});
    frame();
    touch_up(1);
    frame();
    EXPECT_EQ(focused(), "(hidden)");
    press(Key::left);  // shows c again rather than moving on
    EXPECT_EQ(focused(), "c");
}

TEST_F(Ui_focus, ItSkipsCoveredElementsAndPassesOnWhenItsElementGoes) {
    // A panel over e: a finger at e's centre would press the panel, so e cannot be focused.
    make_image(*canvas, box(150, 30, 100, 90), {0, 0, 0, 1}, "panel");
    press(Key::down);  // shows it on b
    press(Key::down);
    EXPECT_EQ(focused(), "d") << "straight down is covered; the nearest that way";

    targets[3]->game_object().set_active(false);
    frame();
    EXPECT_EQ(focused(), "a") << "d went: the nearest one takes the focus";
}

TEST_F(Ui_focus, WhileTheGameSteersTheDirectionsMoveNothing) {
    press(Key::right);
    ASSERT_EQ(focused(), "b");
    for (int i = 0; i < 3; ++i) {
        events().claim_directions();
        Input::queue_key(i % 2 ? Key::left : Key::right, i == 0);
        frame();
    }
    EXPECT_EQ(focused(), "(hidden)");
    frame();
    frame();  // the claim has lapsed
    press(Key::left);
    EXPECT_EQ(focused(), "b");
}

TEST_F(Ui_focus, ASliderKeepsLeftAndRightAndIgnoresConfirm) {
    targets[1]->slider = true;
    press(Key::up);  // shows it on b
    press(Key::right);
    press(Key::right);
    press(Key::left);
    press(Key::enter);
    EXPECT_EQ(focused(), "b");
    EXPECT_EQ(targets[1]->steps, 1);
    EXPECT_TRUE(log.empty());
    press(Key::down);
    EXPECT_EQ(focused(), "e");
}

TEST_F(Ui_focus, TheShownFocusIsAGoldFrameAroundItsElement) {
    const ui_test::Rgb gold{0xff, 0xc3, 0x00};
    draw();
    EXPECT_FALSE(near(pixel(170, 225), gold));
    press(Key::right);  // b: x 170..230, y 200..250
    draw();
    // Just outside b's left edge, its bands: gold a few pixels out, night beyond.
    int gold_columns = 0;
    for (int x = 150; x < 170; ++x)
        if (near(pixel(x, 225), gold, 10)) ++gold_columns;
    EXPECT_GE(gold_columns, 3);
    EXPECT_FALSE(near(pixel(200, 225), gold, 10)) << "the element itself is not covered";
    EXPECT_FALSE(near(pixel(100, 225), gold, 10)) << "nothing around a";
}

}  // namespace
