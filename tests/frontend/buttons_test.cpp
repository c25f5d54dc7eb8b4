/*
 * Drives on-screen buttons with simulated touches and checks how they respond. Touches are queued
 * on the fixture and take effect once frames() runs. One-frame flags are cleared before frames()
 * returns, so the tests read them from the probe, and read lasting state such as is_down and
 * dragging from the button itself. The press-button tests reuse the same button and add a symbol,
 * pressed pictures and two sounds. The last two tests cover components that enable a button or
 * hide its object.
 */
#include <gtest/gtest.h>

#include "frontend/deactivate_on_click.h"
#include "frontend/button_window.h"
#include "frontend/frontend_fixture.h"
#include "frontend/press_button.h"
#include "platform/sprite.h"

namespace {

using frontend_test::centred_box;
using glm::vec2;

/// One button 200 × 100 centred at (270, 480), with a probe reading its flags.
class Button_test : public frontend_test::Fixture {
protected:
    Button_test() {
        button_object = &make_element("button", centred_box(270, 480, 200, 100));
        button = &button_object->add<Button_state>();
        probe = &button_object->add<frontend_test::Flag_probe>();
        // The pointer is set before the first frame runs, so the probe can read the button's flags
        // during a frame, while they are still set.
        probe->button = button;
    }

    // The button spans x 170 to 370 and y 430 to 530, so this is its centre, and outside lies 170
    // units past its edge (700 − 530).
    const vec2 inside{270, 480};
    const vec2 outside{270, 700};
    platform::Game_object* button_object = nullptr;
    Button_state* button = nullptr;
    frontend_test::Flag_probe* probe = nullptr;
};

TEST_F(Button_test, APressAndReleaseInOneFrameGiveDownUpAndClick) {
    // Both touches are queued before a frame runs, so the button has to handle press and release
    // together. The id 3 shows that touch_id comes from the touch and is kept after the release.
    touch_down(3, inside);
    touch_up(3);
    frames();
    EXPECT_TRUE(probe->down);
    EXPECT_TRUE(probe->up);
    EXPECT_TRUE(probe->click);
    EXPECT_FALSE(button->is_down);
    EXPECT_FALSE(button->dragging);
    EXPECT_EQ(button->touch_id, 3);
    EXPECT_EQ(button->position, inside);
    // The one-frame flags are gone once the frame is over.
    EXPECT_FALSE(button->down || button->up || button->click || button->pointer_out);

    // A frame without new touches brings the probe back to false: it shows the latest frame and
    // does not accumulate.
    frames();
    EXPECT_FALSE(probe->down || probe->up || probe->click);
}

TEST_F(Button_test, AHeldPressIsDownUntilReleased) {
    touch_down(1, inside);
    frames();
    EXPECT_TRUE(probe->down);
    EXPECT_FALSE(probe->up);
    EXPECT_TRUE(button->is_down);
    // The drag state begins with the press itself, before the pointer has moved.
    EXPECT_TRUE(button->dragging);

    frames(3);
    EXPECT_FALSE(probe->down);  // only in the frame of the press
    EXPECT_TRUE(button->is_down);

    touch_up(1);
    frames();
    EXPECT_TRUE(probe->up);
    EXPECT_TRUE(probe->click);
    EXPECT_FALSE(button->is_down);
}

TEST_F(Button_test, SlidingOffReleasesWithoutAClick) {
    touch_down(1, inside);
    frames();
    touch_move(1, outside);
    frames();
    EXPECT_TRUE(probe->pointer_out);
    EXPECT_TRUE(probe->drag_start);
    EXPECT_FALSE(button->is_down);
    EXPECT_TRUE(button->dragging);  // the drag goes on off the element
    EXPECT_EQ(button->position, outside);

    touch_up(1);
    frames();
    // The release still reaches the button that took the press, although the pointer is far
    // outside; what is withheld is the click.
    EXPECT_TRUE(probe->up);
    EXPECT_TRUE(probe->drag_end);
    EXPECT_FALSE(probe->click);
    EXPECT_FALSE(button->dragging);
}

TEST_F(Button_test, DisablingAHeldButtonClearsEverything) {
    touch_down(1, inside);
    frames();
    ASSERT_TRUE(button->is_down);
    // The frame has already cleared these flags, so they are set by hand. Otherwise the check
    // below would pass even if set_enabled left them alone.
    button->down = button->click = true;  // as if still within the frame of the press
    button->set_enabled(false);
    EXPECT_FALSE(button->is_down || button->dragging || button->down || button->click);

    // Disabled, it hears nothing of the release either.
    touch_up(1);
    frames();
    EXPECT_FALSE(probe->up || probe->click);
}

TEST_F(Button_test, DeactivatingTheObjectClearsTheHeldState) {
    touch_down(1, inside);
    frames();
    // No frame runs before the checks, so switching the object off has to clear the state at once.
    button_object->set_active(false);
    EXPECT_FALSE(button->is_down);
    EXPECT_FALSE(button->dragging);
}

TEST_F(Button_test, DoDragPutsTheElementUnderThePointerWhileDragging) {
    // This point is outside the button's first position (x ends at 370, y starts at 430), so the
    // drag must follow the pointer off the element.
    const vec2 to{400, 300};
    button->do_drag();  // not pressed: stays
    EXPECT_EQ(button_object->transform().rect.anchored_position, vec2(270, 480));

    touch_down(1, inside);
    frames();
    touch_move(1, to);
    frames();
    button->do_drag();
    EXPECT_EQ(button_object->transform().rect.anchored_position, to);

    touch_up(1);
    frames();
    button->do_drag();  // released: stays where it was put
    EXPECT_EQ(button_object->transform().rect.anchored_position, to);
}

/// A Press_button with a symbol, pressed-look sprites and press and release sounds.
class Press_button_test : public Button_test {
protected:
    Press_button_test() {
        player = &make_player("sound");
        // The scope lasts until the constructor ends, so the Press_button starts with the fields
        // below filled in. It stores the symbol's rest position then, which needs its symbol
        // pointer.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        symbol = &make_element("symbol", centred_box(100, 60, 40, 40), button_object);
        red = &button_object->add<Press_button>();
        red->image = button_object->get<platform::Image>();
        red->symbol = &symbol->transform();
        red->symbol_image = symbol->get<platform::Image>();
        red->down_sprite = &down_look;
        red->down_symbol_sprite = &down_symbol_look;
        // The symbol rests at y 60, so an offset of 8 puts it at 52 while pressed, the figure
        // expect_pressed checks.
        red->symbol_offset = 8.0f;
        red->sound = player;
    }

    platform::Audio_source& press_sound() { return *player->audio; }
    platform::Audio_source& release_sound() { return *player->second_sound; }

    /// The button_object shows pressed: pictures swapped and the symbol sunk.
    void expect_pressed(bool pressed) {
        EXPECT_EQ(red->is_down, pressed);
        EXPECT_EQ(red->image->active_sprite(), pressed ? &down_look : nullptr);
        EXPECT_EQ(red->symbol_image->active_sprite(), pressed ? &down_symbol_look : nullptr);
        EXPECT_EQ(symbol->transform().rect.anchored_position,
                  pressed ? vec2(100, 52) : vec2(100, 60));
    }

    // Silences both sources so that a later is_playing() must come from a new start, not from a
    // sound left running.
    void stop_sounds() {
        press_sound().stop();
        release_sound().stop();
    }

    // The looks are compared by address, so two empty sprites are enough to tell them apart.
    platform::Sprite down_look, down_symbol_look;
    Sound_player* player = nullptr;
    platform::Game_object* symbol = nullptr;
    Press_button* red = nullptr;
};

TEST_F(Press_button_test, StoresTheSymbolsRestPositionOnce) {
    EXPECT_TRUE(red->start_pos_stored);
    EXPECT_EQ(red->start_pos, vec2(100, 60));
    // Moving the symbol first makes a second store visible: without the stored flag start_pos
    // would turn into (5, 5).
    symbol->transform().rect.anchored_position = {5, 5};
    red->store_start_pos();
    EXPECT_EQ(red->start_pos, vec2(100, 60));
}

TEST_F(Press_button_test, ANormalButtonFollowsThePointerWithItsTwoSounds) {
    touch_down(1, inside);
    frames();
    expect_pressed(true);
    EXPECT_TRUE(press_sound().is_playing());
    EXPECT_FALSE(release_sound().is_playing());
    stop_sounds();

    frames(2);
    expect_pressed(true);
    EXPECT_FALSE(press_sound().is_playing());  // the press sound plays once per press

    touch_up(1);
    frames();
    expect_pressed(false);
    EXPECT_TRUE(release_sound().is_playing());
    EXPECT_FALSE(press_sound().is_playing());
}

TEST_F(Press_button_test, ANormalButtonSpringsBackWhenThePointerLeaves) {
    touch_down(1, inside);
    frames();
    stop_sounds();
    touch_move(1, outside);
    frames();
    // The button comes up as the pointer leaves, before the touch has ended.
    expect_pressed(false);
    touch_up(1);
    frames();
    EXPECT_FALSE(release_sound().is_playing());  // no click, no release sound
}

// The frame ends with the released look, so the two sounds are what shows that both halves of the
// tap were handled.
TEST_F(Press_button_test, AQuickTapPlaysBothSoundsAndEndsReleased) {
    touch_down(1, inside);
    touch_up(1);
    frames();
    expect_pressed(false);
    EXPECT_TRUE(press_sound().is_playing());
    EXPECT_TRUE(release_sound().is_playing());
}

TEST_F(Press_button_test, AToggleFlipsOnPressAndPlaysTheSoundOfItsNewState) {
    red->toggle_mode = true;
    // The rows form one running sequence, starting from off: each press flips the state the row
    // before it left behind.
    const struct {
        bool on_after;
        bool press_sound, release_sound;
    } presses[] = {
        {true, true, false},   // off → on: press sound
        {false, false, true},  // on → off: release sound
        {true, true, false},
    };
    for (const auto& p : presses) {
        touch_down(1, inside);
        frames();
        // Changed on the press, before any release.
        expect_pressed(p.on_after);
        EXPECT_EQ(press_sound().is_playing(), p.press_sound);
        EXPECT_EQ(release_sound().is_playing(), p.release_sound);
        stop_sounds();

        touch_up(1);
        frames();
        expect_pressed(p.on_after);  // the release changes nothing
        EXPECT_FALSE(press_sound().is_playing() || release_sound().is_playing());
    }
}

TEST_F(Press_button_test, AToggleKeepsItsStateWhenThePointerSlidesOff) {
    red->toggle_mode = true;
    // This press switches the toggle on. Sliding off and letting go, which would lift a normal
    // button, must leave it on.
    touch_down(1, inside);
    frames();
    touch_move(1, outside);
    frames();
    touch_up(1);
    frames();
    expect_pressed(true);
}

TEST_F(Button_test, AButtonWindowEnablesItsButtonWheneverItIsShown) {
    platform::Game_object& window = make_element("window", centred_box(270, 480, 300, 300));
    Button_state& close =
        make_element("close", centred_box(150, 40, 100, 50), &window).add<Button_state>();
    window.add<Button_window>().button = &close;
    close.set_enabled(false);
    // The window was already active when its button pointer was set, so it is hidden and shown
    // again to run the enabling with the pointer in place.
    window.set_active(false);
    window.set_active(true);
    EXPECT_TRUE(close.enabled());
}

TEST_F(Button_test, ADeactivateOnClickButtonHidesItselfWhenClicked) {
    button_object->add<Deactivate_on_click>();
    touch_down(1, inside);
    frames();
    EXPECT_TRUE(button_object->active_self());  // a press alone does nothing
    touch_up(1);
    frames();
    EXPECT_FALSE(button_object->active_self());
}

}  // namespace
