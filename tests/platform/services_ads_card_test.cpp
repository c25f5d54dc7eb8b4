// The house ad's card: while it shows, the game gets no input and the card covers the screen.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/house_ads.h"
#include "platform/input.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "ui_support.h"

namespace {

using platform::House_ads;
using platform::Input;
using Strings = std::vector<std::string>;
using ui_test::box;
using ui_test::Rgb;

/// What the game's own code sees of input in each frame's update.
struct Input_watcher final : platform::Behaviour {
    void update() override {
        if (Input::touch_count() > 0 || Input::mouse_button(0) || Input::key(platform::Key::space))
            frames_with_input.push_back(platform::Time::frame_count);
    }
    std::vector<int> frames_with_input;
};

/// Hears the finish of an ad, with its frame.
struct Finish_listener final : platform::Ads_listener {
    void on_finish(std::string_view, platform::Ad_result) override {
        frame = platform::Time::frame_count;
    }
    int frame = -1;
};

class Ads_card : public ui_test::Fixture {
protected:
    void SetUp() override {
        ui_test::Fixture::SetUp();
        ads = dynamic_cast<House_ads*>(&harness.engine.ads());
        ASSERT_NE(ads, nullptr);
        ads->add_listener(finish);
        ads->initialise("1234567", true);
        harness.frames(40);
        ASSERT_TRUE(ads->is_ready("video"));
        // A white button over the whole screen: every press lands on it.
        platform::Game_object& canvas = make_canvas();
        button = &make_image(canvas, box(0, 0, ui_test::screen_w, ui_test::screen_h)).game_object();
        record(*button, "b");
        watcher = &harness.scene->create("watcher").add<Input_watcher>();
    }
    void TearDown() override { ads->remove_listener(finish); }

    /// Frames until the card has ended (seconds left reached 0); the frame count at its end.
    int run_card_out() {
        for (int i = 0; i < 1000 && ads->card().showing; ++i)
            frame();
        EXPECT_FALSE(ads->card().showing);
        return platform::Time::frame_count;
    }

    /// Draws the world (nothing but the clear) and every overlay, as a frame does.
    void draw_frame() {
        harness.engine.renderer().draw(renderer(), ui_test::screen_w, ui_test::screen_h);
        SDL_RenderFlush(renderer());
    }

    /// Pixels near a colour inside a screen box (y up).
    int count_near(Rgb colour, int x0, int y0, int x1, int y1, int tolerance = 40) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (ui_test::near(pixel(x, y), colour, tolerance)) ++count;
        return count;
    }

    House_ads* ads = nullptr;
    platform::Game_object* button = nullptr;
    Input_watcher* watcher = nullptr;
    Finish_listener finish;
};

TEST_F(Ads_card, GameGetsNoInputFromShowUntilTheFinishHasBeenHeard) {
    // A tap, a held key and a held mouse button on every frame; see which frames get them.
    const int shown = platform::Time::frame_count;
    ads->show("video");
    int card_end = -1;
    std::vector<int> clicks;
    for (int i = 0; i < 400; ++i) {
        touch_down(1, {50, 50});
        touch_up(1);
        Input::queue_key(platform::Key::space, true);
        frame();
        if (std::find(log.begin(), log.end(), "b:click") != log.end())
            clicks.push_back(platform::Time::frame_count);
        log.clear();
        if (card_end < 0 && !ads->card().showing) card_end = platform::Time::frame_count;
    }
    ASSERT_GT(card_end, shown + 290);
    ASSERT_EQ(finish.frame, card_end + 1);
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.front(), card_end + 1) << "input comes back with the finish report";
    EXPECT_EQ(static_cast<int>(clicks.size()), shown + 400 - card_end);
    ASSERT_FALSE(watcher->frames_with_input.empty());
    EXPECT_EQ(watcher->frames_with_input.front(), card_end + 1);
}

TEST_F(Ads_card, PressesAcrossTheCardNeverClick) {
    struct Case {
        const char* name;
        bool mouse;
        bool down_before_card;  // else the press starts while the card shows
        Strings during;         // events while the card shows
        Strings after;          // events when released after the card
    };
    const Case cases[] = {
        {"finger held into the card", false, true, {"b:up", "b:exit"}, {}},
        {"mouse held into the card", true, true, {"b:up", "b:exit"}, {}},
        {"finger pressed on the card", false, false, {}, {}},
        {"mouse pressed on the card", true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto down = [&] {
            if (c.mouse) {
                Input::queue_mouse_move({60, 60});
                Input::queue_mouse_button(0, true);
            } else {
                touch_down(2, {60, 60});
            }
        };
        auto up = [&] {
            if (c.mouse)
                Input::queue_mouse_button(0, false);
            else
                touch_up(2);
        };
        if (c.down_before_card) {
            down();
            frame();
            EXPECT_EQ(log, (Strings{"b:enter", "b:down"}));
            log.clear();
        }
        ads->show("rewardedVideo");
        if (!c.down_before_card) down();
        frame();
        frame();
        run_card_out();
        EXPECT_EQ(log, c.during);
        log.clear();
        frame();  // the finish report
        up();
        frame();
        EXPECT_EQ(log, c.after);
        log.clear();

        // Pressed again, it is an ordinary tap.
        down();
        up();
        frame();
        EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:up", "b:click", "b:exit"}));
        log.clear();
        harness.frames(40);  // the next ad loads
        ASSERT_TRUE(ads->is_ready("video"));
    }
}

TEST_F(Ads_card, MouseKeepsItsPlaceThroughTheCard) {
    Input::queue_mouse_move({123, 77});
    frame();
    ads->show("video");
    frame();
    EXPECT_EQ(Input::mouse_position(), glm::vec2(123, 77));
    Input::queue_mouse_move({130, 80});
    frame();
    EXPECT_EQ(Input::mouse_position(), glm::vec2(130, 80));
}

TEST_F(Ads_card, CardCoversTheScreenWithTitleAndCountdown) {
    const Rgb white{255, 255, 255};
    const Rgb night{0x1d, 0x1b, 0x2e};
    const Rgb panel{0x6b, 0x5b, 0x95};
    const Rgb gold{0xff, 0xc3, 0x00};
    const Rgb pink{0xef, 0x47, 0x6f};
    // The panel covers 80 % × 60 % of the 400 × 300 screen: x 40..360, y 60..240 (y up).
    // Title in its top fifth, seconds in the middle, TEST near the bottom.
    auto title_ink = [&] { return count_near(white, 45, 190, 355, 235, 60); };
    auto seconds_ink = [&] { return count_near(gold, 150, 100, 250, 190); };
    auto test_ink = [&] { return count_near(pink, 45, 62, 355, 90); };

    draw_frame();
    EXPECT_TRUE(ui_test::near(pixel(10, 10), white)) << "no card: the UI shows";
    EXPECT_EQ(seconds_ink(), 0);

    ads->show("rewardedVideo");
    frame();
    draw_frame();
    for (auto [x, y] : {std::pair{10, 10}, {390, 290}, {20, 150}, {380, 150}, {200, 20}})
        EXPECT_TRUE(ui_test::near(pixel(x, y), night)) << x << ", " << y << ": " << pixel(x, y);
    EXPECT_TRUE(ui_test::near(pixel(150, 150), panel)) << pixel(150, 150);
    EXPECT_GT(title_ink(), 30);
    const int five = seconds_ink();
    EXPECT_GT(five, 100);
    EXPECT_GT(test_ink(), 20);

    // A second later the number is another.
    harness.frames(60);
    draw_frame();
    const int four = seconds_ink();
    EXPECT_GT(four, 100);
    EXPECT_NE(four, five);

    // Once the card is over the game shows again.
    run_card_out();
    draw_frame();
    EXPECT_TRUE(ui_test::near(pixel(10, 10), white));
    EXPECT_EQ(seconds_ink(), 0);
}

TEST_F(Ads_card, OutsideTestModeThereIsNoTestMark) {
    // A fresh service, not in test mode.
    harness.engine.set_ads(std::make_unique<House_ads>(harness.engine));
    ads = dynamic_cast<House_ads*>(&harness.engine.ads());
    ads->add_listener(finish);
    ads->initialise("1234567", false);
    harness.frames(40);
    ads->show("video");
    frame();
    draw_frame();
    EXPECT_EQ(count_near({0xef, 0x47, 0x6f}, 45, 62, 355, 90), 0);
    EXPECT_EQ(ads->card().title, "video");
}

}  // namespace
