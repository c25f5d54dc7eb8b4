/*
 * Steps a figure's sprite sets through drawn frames and checks which picture the renderer ends up
 * showing. A timer on the game clock moves one counter, and that counter together with the chosen
 * side and set index selects the picture. The tests therefore advance the clock with frames()
 * first and call do_update() after it, then read the renderer through shown().
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/clock_fixture.h"
#include "effects/figure_sprite_sets.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

namespace {

/// A figure's sprite with front and back sets of named stand-in pictures.
class Sprite_sets : public test::Clock_fixture {
protected:
    // The second initialiser uses renderer, and members are initialised in the order they are
    // declared, so renderer has to stay declared before sets.
    Sprite_sets()
        : renderer(h.scene->create("sprite").add<platform::Sprite_renderer>()),
          sets(renderer.game_object().add<Figure_sprite_sets>()) {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            pictures[i].name = "p" + std::to_string(i);
        sets.spritee = &renderer;
    }

    const platform::Sprite* p(int i) { return &pictures[static_cast<std::size_t>(i)]; }
    Sprite_list list(std::initializer_list<int> indices) {
        Sprite_list l;
        for (int i : indices)
            l.animation.push_back(p(i));
        return l;
    }
    // A missing sprite becomes the text "none", so tests can compare names without checking for
    // null.
    std::string shown() const { return renderer.sprite ? renderer.sprite->name : "none"; }

    std::array<platform::Sprite, 12> pictures;
    platform::Sprite_renderer& renderer;
    Figure_sprite_sets& sets;
};

TEST_F(Sprite_sets, FramesAdvanceEveryAnimFramesOfTheClock) {
    struct Case {
        const char* what;
        double frame_seconds;
        int animation_frames;
        std::vector<int> changes;  // drawn frames in which the picture moves on
    };
    // The first update, in frame 1, only starts the timer, so the first change comes one full
    // interval later. Four authored frames are 8 drawn ones at 60 per second, giving 1 + 8 = 9,
    // then 17 and 25; at 30 per second they are 4, giving 5, 9, 13 and so on.
    const Case cases[] = {
        {"60 fps: 4 authored frames are 8 drawn ones", 1.0 / 60.0, 4, {9, 17, 25}},
        {"30 fps: 4 authored frames are 4 drawn ones", 1.0 / 30.0, 4, {5, 9, 13, 17, 21, 25}},
        {"60 fps, one authored frame per picture",
         1.0 / 60.0,
         1,
         {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sets.front_sprites = {list({0, 1, 2})};
        // The rows share one component, so the counter and timer are put back; a timer still
        // running from the previous row would shift the first change.
        sets.animation_frame_counter = 0;
        sets.animation_timer.stop();
        // This puts the first picture on screen before it is remembered, so that its appearance is
        // not counted as a change.
        sets.set_sprite();
        std::vector<int> changes;
        std::string before = shown();
        for (int frame = 1; frame <= 26; ++frame) {
            frames(1, c.frame_seconds);
            sets.do_update(c.animation_frames);
            if (shown() != before) changes.push_back(frame);
            before = shown();
        }
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(Sprite_sets, OneCounterDrivesEverySetAndWrapsAtTheFirstFrontList) {
    // Normal front has 3 pictures, normal back 2, hurt front 4, hurt back 1: all follow one
    // counter that wraps after the 3 normal front pictures.
    sets.front_sprites = {list({0, 1, 2}), list({6, 7, 8, 9})};
    sets.back_sprites = {list({3, 4}), list({10})};
    struct Step {
        int counter;  // after 8 more drawn frames at 60 fps (4 authored frames)
        bool front;
        int index;
        const char* expected;
    };
    // The picture is the counter's entry in the chosen list, or the first entry if the list is too
    // short. In the third step the counter is 2 but the normal back list has only p3 and p4, so p3
    // shows.
    const Step steps[] = {
        {0, true, 0, "p0"},  {1, false, 0, "p4"},
        {2, false, 0, "p3"},  // beyond the short back list: its first picture
        {0, true, 1, "p6"},   // wrapped at 3, so the hurt list's fourth picture never shows
        {1, true, 1, "p7"},  {2, false, 1, "p10"},
        {0, true, 1, "p6"},
    };
    frames(1);
    sets.do_update(4);  // starts the timer
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            for (int f = 0; f < 8; ++f) {
                frames(1);
                sets.do_update(4);
            }
        EXPECT_EQ(sets.animation_frame_counter, steps[i].counter);
        // Choosing a side or a set redraws at once from the current counter, with no update in
        // between.
        sets.change_front(steps[i].front);
        sets.change_sprite(steps[i].index);
        EXPECT_EQ(shown(), steps[i].expected);
        EXPECT_EQ(sets.animation_frame_counter, steps[i].counter)
            << "showing a set keeps the counter";
    }
}

TEST_F(Sprite_sets, ShowsItsFirstPictureBeforeTheFirstFrame) {
    sets.front_sprites = {list({5, 6})};
    sets.back_sprites = {list({7})};
    EXPECT_EQ(shown(), "none");
    // No update is called here: the component shows its picture by itself in its first frame.
    frames(1);
    EXPECT_EQ(shown(), "p5");
}

TEST_F(Sprite_sets, ASetThatIsNotThereKeepsThePicture) {
    sets.front_sprites = {list({0, 1}), list({2})};
    sets.back_sprites = {list({3})};  // no hurt set from behind
    sets.change_sprite(1);
    EXPECT_EQ(shown(), "p2");
    // The switch to the back is accepted although set 1 is missing there, and the renderer simply
    // keeps its last picture.
    sets.change_front(false);
    EXPECT_EQ(shown(), "p2") << "back set 1 does not exist";
    sets.change_sprite(5);
    sets.change_front(true);
    EXPECT_EQ(shown(), "p2") << "index beyond the sets";
    sets.change_sprite(-1);
    EXPECT_EQ(shown(), "p2");

    sets.front_sprites.clear();
    // Index 0 is valid again after the -1 above, so from here on only the missing front list is
    // being tested.
    sets.change_sprite(0);
    frames(1);
    sets.do_update(1);
    // At one authored frame per picture, four drawn frames are time for two advances. The counter
    // wraps at the length of the first front list, and with no such list it must not move.
    for (int f = 0; f < 4; ++f) {
        frames(1);
        sets.do_update(1);
    }
    EXPECT_EQ(sets.animation_frame_counter, 0) << "without a first front list the counter stays";
}

}  // namespace
