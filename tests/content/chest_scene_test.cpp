// The chest screen as the game builds it, headless with the real pictures, font and
// catalogue, over records an earlier run saved.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "content/scenes.h"
#include "content/startup.h"
#include "frontend/button_state.h"
#include "frontend/fader.h"
#include "frontend/new_rackets_marker.h"
#include "platform/engine.h"
#include "platform/file_test_support.h"
#include "platform/game_object.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/pref_store.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "progression/chest_progress_window.h"
#include "progression/chest_screen.h"
#include "progression/records.h"
#include "progression/record.h"
#include "progression/racket_item.h"
#include "support/allocation_counter.h"
#include "support/game_harness.h"

namespace {

class Chest_scene : public ::testing::Test {
protected:
    /// Ends the run (textures first, then the target; the statics are forgotten).
    void close() { game.reset(); }

    /// Starts the game on a data folder holding chests_earned and opens the chest screen.
    void open(int chests_earned, int width = 540, int height = 960) {
        {
            platform::Pref_store store(folder.path());
            store.set_int("new_chests", chests_earned);
            store.set_int("tutorial_played", 1);
            ASSERT_TRUE(store.save());
        }
        game.reset();  // the old run goes before the new one starts
        game = std::make_unique<test::Game_harness>(folder.path(), width, height);
        ASSERT_TRUE(game->ready) << game->error;
        h = &game->h;
        platform::Scene* scene = h->engine.scenes().load_scene_now("chest");
        ASSERT_NE(scene, nullptr);
        platform::Game_object* stage = scene->find("stage");
        ASSERT_NE(stage, nullptr);
        screen = stage->get<Chest_screen>();
        ASSERT_NE(screen, nullptr);
        h->frames(30);  // past the fader's first fade-in, which holds input back
    }

    /// Presses and releases at the centre of an element as last laid out.
    void tap(const platform::Game_object& element) {
        platform::Input::queue_touch_down(2, element.transform().screen_rect.center());
        h->frames(1);
        platform::Input::queue_touch_up(2);
        h->frames(1);
    }

    /// Draws a frame onto the headless target, as a screenshot would.
    void draw() { h->engine.renderer().draw(game->backend); }

    test::Temp_folder folder;
    std::unique_ptr<test::Game_harness> game;
    test::Harness* h = nullptr;
    Chest_screen* screen = nullptr;
};

TEST_F(Chest_scene, APressOpensAChestSavesAtOnceAndThePlayEndsWithTheChestBack) {
    open(2);
    EXPECT_EQ(screen->chests_number->text, "2");
    ASSERT_TRUE(screen->chest->enabled());

    platform::Input::queue_touch_down(2, screen->chest->transform().screen_rect.center());
    h->frames(1);
    EXPECT_EQ(Records::calculate_left_chests(), 1);
    EXPECT_EQ(screen->chests_number->text, "1");
    ASSERT_NE(screen->current_racket.item, nullptr);
    EXPECT_NE(screen->current_racket.item->id, 0);
    {
        // A fresh install owns only the first racket, so the chest unlocked a new one.
        platform::Pref_store on_disk(folder.path());
        EXPECT_EQ(on_disk.get_int(screen->current_racket.record->key), Records::gold_number);
    }
    platform::Input::queue_touch_up(2);

    // Through the whole show, drawing now and then, until the chest takes presses again.
    int frames = 0;
    for (; frames < 600; ++frames) {
        h->frames(1);
        if (frames % 20 == 0) draw();
        if (screen->chest->game_object().active_self() && screen->reset_animation.finished()) break;
    }
    EXPECT_LT(frames, 600);
    EXPECT_GT(frames, 20) << "the show takes its time";
    EXPECT_TRUE(screen->chest->enabled());
    EXPECT_FALSE(screen->hover.finished()) << "the new racket floats on show";
    EXPECT_FALSE(screen->wiggle.finished());
    EXPECT_EQ(screen->chests_number->text, "1");
    EXPECT_TRUE(New_rackets_marker::any_unseen());
}

TEST_F(Chest_scene, TheShowAndTheWaitBetweenPressesAllocateNothingOnceWarm) {
    open(3);
    const auto press = [&] {
        platform::Input::queue_touch_down(2, screen->chest->transform().screen_rect.center());
        h->frames(1);  // the press saves the records: that may allocate
        platform::Input::queue_touch_up(2);
    };
    const auto show = [&](bool check) {
        for (int i = 0; i < 400; ++i) {
            const long before = test::allocations.load();
            h->frames(1);
            if (check) {
                ASSERT_EQ(test::allocations.load(), before) << "frame " << i;
            }
        }
    };
    press();
    show(false);  // a first show warms every list and cache
    ASSERT_TRUE(test::counter_counts());
    press();
    show(true);  // the next show, and the rocking chest after it
}

TEST_F(Chest_scene, TheButtonsLeaveForTheMenuAndTheCollectionThroughTheFader) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"home", "menu"}, Case{"closet", "closet"}}) {
        SCOPED_TRACE(c.button);
        close();
        open(0);
        platform::Game_object* button = h->engine.scenes().active_scene()->find(c.button);
        ASSERT_NE(button, nullptr);
        Fader* fader = screen->fader;
        ASSERT_NE(fader, nullptr);
        tap(*button);
        EXPECT_EQ(fader->new_scene_name, c.scene);
        EXPECT_TRUE(fader->is_fade_out);
    }
}

TEST_F(Chest_scene, EveryPartFitsTheScreenAtEveryAspect) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{540, 960}, Case{720, 960}, Case{450, 1050}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        close();
        open(3, c.width, c.height);
        for (const char* name : {"chest", "home", "closet", "title", "chests_number"}) {
            platform::Game_object* o = h->engine.scenes().active_scene()->find(name);
            ASSERT_NE(o, nullptr) << name;
            const platform::Rect r = o->transform().screen_rect;
            EXPECT_GE(r.x, 0.0f) << name;
            EXPECT_GE(r.y, 0.0f) << name;
            EXPECT_LE(r.x + r.width, static_cast<float>(c.width)) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(c.height)) << name;
        }
        // The buttons stay clear of the chests' count, and the count of the chest.
        const auto rect = [&](const char* name) {
            return h->engine.scenes().active_scene()->find(name)->transform().screen_rect;
        };
        EXPECT_LT(rect("home").y + rect("home").height, rect("count_chip").y);
        EXPECT_LT(rect("count_chip").y + rect("count_chip").height, rect("chest").y + 1.0f);
        EXPECT_LT(rect("chest").y + rect("chest").height, rect("title").y);
    }
}

TEST_F(Chest_scene, WithNoChestANoteSaysHowChestsAreEarnedInPlaceOfTheLight) {
    for (const auto& [width, height] :
         {std::pair{540, 960}, std::pair{432, 960}, std::pair{720, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        close();
        open(0, width, height);
        platform::Scene& scene = *h->engine.scenes().active_scene();
        EXPECT_FALSE(scene.find("glow")->active_self()) << "a light over nothing";
        platform::Game_object& note = *scene.find("empty_note");
        ASSERT_TRUE(note.active_self());
        platform::Text& text = *screen->empty_note_text;
        EXPECT_NE(text.text.find(std::to_string(Chest_progress_window::whole_bar_fill)),
                  std::string::npos)
            << text.text;
        const glm::vec2 needed = text.preferred_size();
        EXPECT_LE(needed.x, text.transform().rect.size_delta.x);
        EXPECT_LE(needed.y, text.transform().rect.size_delta.y);
        const platform::Rect r = note.transform().screen_rect;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(width));
        EXPECT_GT(r.y, scene.find("chest")->transform().screen_rect.y +
                           scene.find("chest")->transform().screen_rect.height);
        EXPECT_LT(r.y + r.height, scene.find("title")->transform().screen_rect.y);
    }
}

}  // namespace
