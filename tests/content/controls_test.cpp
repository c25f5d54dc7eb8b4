// The guided match with each control: the tips name the one in use and change with it, and
// the touch stick is drawn only while a finger or the mouse steers.

#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "core/global_settings.h"
#include "frontend/pop.h"
#include "match/match.h"
#include "match/tutorial.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "progression/match_choice.h"
#include "support/game_harness.h"

namespace {

using platform::Input;
using platform::Key;

// Runs a guided match and steers it with one device after another, checking after each what the
// tips say, whether the stick is drawn and whether the touch hint returns. Setup waits for the
// first tip, so a test starts with it on screen. The cases share one match, so each later one
// begins with the control the previous one left in use.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready) << game.error;
        // Set before the load so that the match starts guided. The flag is static and outlives the
        // scene, so TearDown clears it for the tests that follow.
        Match_choice::is_tutorial = true;
        ASSERT_NE(h.engine.scenes().load_scene_now(game_scene_name), nullptr);
        match = find_match(h.engine.scenes());
        ASSERT_NE(match, nullptr);
        ASSERT_NE(match->tutorial, nullptr);
        ASSERT_GE(match->tutorial->tips.size(), 2u);
        // Until the first tip shows.
        for (int i = 0; i < 600 && !shown(0); ++i)
            h.frames(1);
        ASSERT_TRUE(shown(0));
    }
    void TearDown() override { Match_choice::is_tutorial = false; }

    bool shown(std::size_t tip) const {
        return match->tutorial->tips[tip]->game_object().active_in_hierarchy();
    }
    std::string words(std::size_t tip) const {
        return match->tutorial->tips[tip]
            ->game_object()
            .get_in_children<platform::Text>(true)
            ->text;
    }
    // A match without a circle counts as drawing none.
    bool stick_drawn() const { return match->circle && match->circle->game_object().active_self(); }

    test::Game_harness game;
    test::Harness& h = game.h;
    Match* match = nullptr;
};

TEST_F(Controls, TheTipsNameTheControlInUseAndTheStickShowsOnlyForAPointer) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas below capture nothing.
        void (*use)();
        void (*let_go)();
        const char* steer;
        const char* swing;
        bool drawn;  // also: the hint of where to touch shows when nothing steers
    };
    const Case cases[] = {
        {"a finger",
         [] {
             Input::queue_touch_down(1, {100.0f, 200.0f});
         },
         [] { Input::queue_touch_up(1); }, "Touch and drag anywhere\nto run around",
         "Your racket swings by itself\nwhen the ball comes near", true},
        {"the keys", [] { Input::queue_key(Key::left, true); },
         [] { Input::queue_key(Key::left, false); }, "Use the arrow keys or WASD\nto run around",
         "Press space to swing\nwhen the ball comes near", false},
        {"the mouse",
         [] {
             Input::queue_mouse_move({100.0f, 200.0f});
             Input::queue_mouse_button(0, true);
         },
         [] { Input::queue_mouse_button(0, false); }, "Click and drag anywhere\nto run around",
         "Your racket swings by itself\nwhen the ball comes near", true},
        {"a pad",
         [] {
             Input::queue_pad_stick({0.9f, 0.0f});
         },
         [] {
             // Letting go of the stick means sending its rest position, as there is no release to
             // queue as with a finger or a key.
             Input::queue_pad_stick({0.0f, 0.0f});
         },
         "Push the left stick\nto run around",
         "Your racket swings by itself\nwhen the ball comes near", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        h.frames(2);
        EXPECT_EQ(words(0), c.steer);
        EXPECT_EQ(words(1), c.swing);
        EXPECT_EQ(stick_drawn(), c.drawn);
        // False for the keys alone: the mouse and the pad count as mobile here. The text is
        // wrapped in a std::string so that characters, not pointers, are compared.
        EXPECT_EQ(Global_settings::instance->is_mobile, std::string(c.what) != "the keys");
        c.let_go();
        h.frames(2);
        EXPECT_FALSE(stick_drawn()) << "nothing steers";
        // After letting go, the last control stays the one in use: the hint shows again after
        // finger and mouse and stays hidden after keys or pad.
        EXPECT_EQ(match->thumb_hint->active_self(), c.drawn) << "the hint of where to touch";
    }
}

}  // namespace
