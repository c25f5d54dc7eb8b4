/*
 * Covers three small sprite helpers: one plays a list of pictures and then hides, one shows a
 * chosen picture on a renderer and a UI image, and one holds an object upright under a turning
 * parent. Pictures are bare sprites told apart by name or address, and nothing is drawn. The first
 * two helpers are built inside a scope so that their lists and indices are filled in before they
 * wake. The tests then run frames or call the component and read its state back.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/clock_fixture.h"
#include "effects/sprite_swap.h"
#include "effects/keep_upright.h"
#include "effects/flip_book.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

namespace {

using platform::Game_object;
using platform::Sprite_renderer;

class Sprite_utilities : public test::Clock_fixture {
protected:
    Sprite_utilities() {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            pictures[i].name = "p" + std::to_string(i);
    }

    /// A flip-book of the first count pictures with the given segment times, woken together.
    Flip_book& make_flip_book(int count, std::vector<int> times, bool random_rotation = false) {
        // The scope ends as the function returns, so the flip-book wakes with its renderer,
        // pictures and times set, and the caller already finds the first picture showing.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        Game_object& o = h.scene->create("puff");
        auto& renderer = o.add<Sprite_renderer>();
        auto& sheet = o.add<Flip_book>();
        sheet.renderer = &renderer;
        sheet.random_rotation = random_rotation;
        for (int i = 0; i < count; ++i)
            sheet.sprites.push_back(&pictures[static_cast<std::size_t>(i)]);
        sheet.animation.keyframe_times = std::move(times);
        return sheet;
    }

    // Looks at enabled() first, because a renderer that was switched off keeps its sprite pointer
    // and would otherwise still report a name.
    static std::string shown(const Sprite_renderer& r) {
        if (!r.enabled()) return "off";
        return r.sprite ? r.sprite->name : "none";
    }

    // Components keep raw pointers to these elements, so the array has a fixed size and its
    // elements do not move during a test.
    std::array<platform::Sprite, 6> pictures;
};

TEST_F(Sprite_utilities, FlipBookPlaysOnceThenSwitchesItsRendererOff) {
    Flip_book& sheet = make_flip_book(3, {2, 3});
    const Sprite_renderer& r = *sheet.renderer;
    // At 60 fps an authored frame is two drawn frames: p1 after 4, p2 after 10 in all,
    // which is also the end of the sequence.
    std::vector<std::string> seen;
    // Sampled before the first frame as well, so seen[n] is the state after n frames and 12 frames
    // give 13 entries.
    seen.push_back(shown(r));
    for (int frame = 1; frame <= 12; ++frame) {
        frames(1);
        seen.push_back(shown(r));
    }
    const std::vector<std::string> expected = {"p0", "p0", "p0", "p0",  "p1",  "p1", "p1",
                                               "p1", "p1", "p1", "off", "off", "off"};
    EXPECT_EQ(seen, expected);
    // The index does reach the last picture, but in the same frame that switches the renderer off,
    // which is why p2 is missing from the list above.
    EXPECT_EQ(sheet.index, 2);

    // Enabling it again replays it from the first picture.
    sheet.game_object().set_active(false);
    sheet.game_object().set_active(true);
    EXPECT_EQ(shown(r), "p0");
    EXPECT_EQ(sheet.index, 0);
    frames(4);
    EXPECT_EQ(shown(r), "p1");
}

TEST_F(Sprite_utilities, FlipBookWithOneSpriteShowsItAndHidesWhenDone) {
    // With no segment times the sequence is over after one frame. Only the renderer goes off; its
    // sprite stays assigned.
    Flip_book& sheet = make_flip_book(1, {});
    EXPECT_EQ(shown(*sheet.renderer), "p0");
    frames(1);
    EXPECT_EQ(shown(*sheet.renderer), "off");
    EXPECT_EQ(sheet.renderer->sprite, &pictures[0]);
}

TEST_F(Sprite_utilities, FlipBookTurnsByAWholeRandomAngleWhenAsked) {
    std::set<int> angles;
    // Forty draws over 360 whole degrees seldom repeat, so more than 20 distinct values is a loose
    // bound that a fixed or nearly fixed angle would still fail.
    for (int i = 0; i < 40; ++i) {
        Flip_book& sheet = make_flip_book(2, {1}, true);
        const float z = sheet.transform().local_euler_angles().z;
        const int whole = platform::math::round_to_int(z);
        EXPECT_NEAR(z, static_cast<float>(whole), 1e-3f);
        EXPECT_GE(whole, 0);
        EXPECT_LT(whole, 360);
        angles.insert(whole % 360);
        sheet.game_object().destroy();
    }
    EXPECT_GT(angles.size(), 20u) << "angles are drawn, not fixed";

    Flip_book& still = make_flip_book(2, {1}, false);
    EXPECT_FLOAT_EQ(still.transform().local_euler_angles().z, 0.0f);
}

TEST_F(Sprite_utilities, SpriteSwapSwapsImageAndRendererButNotToTheSameIndex) {
    Game_object* o = nullptr;
    Sprite_swap* multi = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        o = &h.scene->create("wall");
        o->add<Sprite_renderer>();
        o->add<platform::Image>();
        multi = &o->add<Sprite_swap>();
        for (int i = 0; i < 4; ++i)
            multi->sprites.push_back(&pictures[static_cast<std::size_t>(i)]);
        // Set before the component wakes, so it starts on picture 2 without a call to
        // change_sprite().
        multi->current_index = 2;
    }
    Sprite_renderer& r = *o->get<Sprite_renderer>();
    platform::Image& image = *o->get<platform::Image>();
    ASSERT_EQ(multi->sprite, &r) << "looked up on its own object";
    ASSERT_EQ(multi->image, &image);
    EXPECT_EQ(r.sprite, &pictures[2]) << "shows its index when created";
    EXPECT_EQ(image.override_sprite, &pictures[2]);

    multi->change_sprite(3);
    EXPECT_EQ(r.sprite, &pictures[3]);
    EXPECT_EQ(image.override_sprite, &pictures[3]);

    // This shows that the comparison is by index and not by the sprite on screen: 3 is still
    // current, so change_sprite(3) leaves p5 in place.
    r.sprite = &pictures[5];  // changed by other means
    multi->change_sprite(3);
    EXPECT_EQ(r.sprite, &pictures[5]) << "the current index is not shown again";

    // The list has four entries, so 3 is the highest index that shows anything.
    multi->set_sprite(9);
    EXPECT_EQ(r.sprite, &pictures[5]) << "an index beyond the list changes nothing";
}

TEST_F(Sprite_utilities, RotateBackCancelsItsParentsTurn) {
    Game_object& display = h.scene->create("display");
    Game_object& upright = h.scene->create("upright", &display.transform());
    upright.add<Keep_upright>();
    for (float parent_z : {0.0f, 30.0f, -90.0f, 200.0f}) {
        SCOPED_TRACE(parent_z);
        // Each pass starts from a stray 12 degrees, so the frame has to replace the local z and
        // not add to it: under a parent at 30 it must become -30 for up to point along (0, 1).
        upright.transform().set_local_euler_angles({0.0f, 0.0f, 12.0f});
        display.transform().set_local_euler_angles({0.0f, 0.0f, parent_z});
        display.transform().set_local_scale({1.3f, 1.3f, 1.0f});
        frames(1);
        const glm::vec3 up = upright.transform().up();
        EXPECT_NEAR(up.x, 0.0f, 1e-4f);
        EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    }
    // Its own x and y angles are kept; only z is replaced.
    upright.transform().set_local_euler_angles({0.0f, 180.0f, 12.0f});
    display.transform().set_local_euler_angles({0.0f, 0.0f, 40.0f});
    frames(1);
    const glm::vec3 own = upright.transform().local_euler_angles();
    EXPECT_NEAR(own.y, 180.0f, 1e-3f);
    // The angle may be read back as 320 instead of -40; delta_angle() from 0 brings either form to
    // the signed one.
    EXPECT_NEAR(platform::math::delta_angle(0.0f, own.z), -40.0f, 1e-3f);
}

}  // namespace
