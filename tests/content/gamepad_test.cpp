// A game controller end to end: SDL's virtual joystick, plugged in and out while the game
// runs headless, read by the backend as a real pad would be; its d-pad and A work the
// settings window, its stick steers Bob, Start pauses, and the game's rumble reaches it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "content/game_scene.h"
#include "content/settings_sample_scene.h"
#include "core/global_settings.h"
#include "match/match.h"
#include "platform/engine.h"
#include "platform/file_test_support.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "player/player_input.h"
#include "progression/player_settings.h"
#include "progression/records.h"
#include "support/game_harness.h"

namespace {

using platform::Input;
using platform::Pad_button;

static_assert(SDL_VERSION_ATLEAST(2, 24, 0), "the virtual game controller needs SDL 2.24");

/// What the virtual pad's motor was asked for.
struct Rumble {
    Uint16 low;
    Uint16 high;
};

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<test::Game_harness>(folder.path());
        ASSERT_TRUE(game->ready) << game->error;
        ASSERT_TRUE(game->backend.open_gamepads()) << SDL_GetError();
    }
    void TearDown() override {
        unplug();
        game.reset();
    }

    /// Plugs in a virtual pad in the standard layout, with a motor.
    void plug_in() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual test pad";
        desc.userdata = &rumbles;
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            static_cast<std::vector<Rumble>*>(userdata)->push_back({low, high});
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        frame();
    }
    void unplug() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        frame();
    }

    /// One frame as the game loop runs it: the backend reads the pads, then the engine.
    void frame() {
        game->backend.poll(game->h.engine);
        game->h.frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void hold(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        frame();
    }
    void press(SDL_GameControllerButton button) {
        hold(button, true);
        hold(button, false);
    }
    /// The left stick, each axis -1..1 as SDL counts it (y down).
    void stick(float x, float y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(x * 32767.0f));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY,
                                   static_cast<Sint16>(y * 32767.0f));
        frame();
    }
    std::string focused() {
        const platform::Event_system& events = game->h.engine.ui().event_system();
        return events.focus_shown() ? events.focused()->name : "(hidden)";
    }

    test::Temp_folder folder;
    std::unique_ptr<test::Game_harness> game;
    SDL_Joystick* joystick = nullptr;
    std::vector<Rumble> rumbles;
};

TEST_F(Gamepad, APadPluggedInWhileRunningIsReadAndUnpluggingItLetsGo) {
    frame();
    EXPECT_EQ(Input::pads(), 0);
    plug_in();
    EXPECT_EQ(game->backend.gamepads().count(), 1);
    EXPECT_EQ(Input::pads(), 1);

    hold(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::pad_button(Pad_button::a));
    EXPECT_EQ(Input::device(), platform::Device::gamepad);
    stick(0.8f, 0.0f);
    EXPECT_GT(Input::pad_steer().x, 0.5f);

    unplug();  // with A held and the stick pushed
    EXPECT_EQ(game->backend.gamepads().count(), 0);
    EXPECT_EQ(Input::pads(), 0);
    EXPECT_FALSE(Input::pad_button(Pad_button::a));
    EXPECT_EQ(Input::pad_steer(), glm::vec2(0.0f));

    plug_in();  // and back
    EXPECT_EQ(Input::pads(), 1);
    press(SDL_CONTROLLER_BUTTON_B);
    hold(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::key(platform::Key::escape)) << "B is the back key";
}

TEST_F(Gamepad, TheDpadAndAWorkTheSettingsWindow) {
    ASSERT_NE(game->h.engine.scenes().load_scene_now(settings_sample_scene_name), nullptr);
    frames(30);
    plug_in();
    ASSERT_EQ(Records::rumble.value, 1);
    ASSERT_EQ(Records::sound_volume.value, 100);

    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
    ASSERT_NE(focused(), "(hidden)");
    // Up to the top, then down to the rows wanted: the path does not hang on where it began.
    for (int i = 0; i < 8; ++i)
        press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "bar");
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(Records::sound_volume.value, 80) << "left steps the focused slider down";
    EXPECT_EQ(focused(), "bar");

    for (int i = 0; i < 3; ++i)
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // music, screen shake, pad rumble
    EXPECT_EQ(focused(), "switch");
    EXPECT_EQ(Records::screen_shake.value, 1);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Records::rumble.value, 0) << "A pressed the rumble switch";
    EXPECT_EQ(Records::screen_shake.value, 1);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Records::rumble.value, 1);
}

TEST_F(Gamepad, RumbleReachesThePadUnlessSwitchedOff) {
    plug_in();
    rumbles.clear();
    Player_settings::rumble(Player_settings::hurt_rumble_strength, Player_settings::hurt_rumble_ms);
    frame();
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_EQ(rumbles[0].low, 65535);

    Records::rumble.store(0);
    Player_settings::rumble(Player_settings::hurt_rumble_strength, Player_settings::hurt_rumble_ms);
    frames(2);
    EXPECT_EQ(rumbles.size(), 1u) << "switched off: nothing";
}

TEST_F(Gamepad, TheStickSteersBobAndStartPausesTheMatch) {
    ASSERT_NE(game->h.engine.scenes().load_scene_now(game_scene_name), nullptr);
    Match* match = find_match(game->h.engine.scenes());
    ASSERT_NE(match, nullptr);
    plug_in();
    // Until the first round is under way.
    for (int i = 0; i < 600 && match->state_machine.state != &match->play_state; ++i)
        frame();
    ASSERT_EQ(match->state_machine.state, &match->play_state);

    stick(0.0f, -0.9f);  // up, in SDL's y-down counting
    frames(2);
    const Player_input::Stick_data& s = match->input->stick_data;
    EXPECT_TRUE(match->input->is_running());
    EXPECT_NEAR(s.run_direction.y, 1.0f, 1e-4f);
    EXPECT_FALSE(s.drawn) << "no touch stick is drawn for a pad";
    EXPECT_TRUE(Global_settings::instance->is_mobile) << "a pad plays in touch mode";
    stick(0.0f, 0.0f);
    frames(2);
    EXPECT_FALSE(match->input->is_running());

    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(match->paused);
    frames(30);  // the pause window is in
    press(SDL_CONTROLLER_BUTTON_START);
    frames(400);  // the 3-2-1 countdown
    EXPECT_FALSE(match->paused);
}

}  // namespace
