/*
 * Tests small components that move, scale or switch objects: following or copying a target,
 * passing on activation, growing out of the floor, moving along points and fitting a panel to its
 * parent. A test builds a few objects in a fresh harness, changes a target, a height or a progress
 * value, and reads the result after a frame or directly after a call. Components that capture
 * something on waking or enabling are created inside a build scope so that their pointers are set
 * first. Some that read their inputs later are simply filled in after being added.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/activate_on_activate.h"
#include "effects/activation_connection.h"
#include "effects/landscape_stretch.h"
#include "effects/connect_transform.h"
#include "effects/deactivate_on_deactivate.h"
#include "effects/rise_from_floor.h"
#include "effects/follow.h"
#include "effects/linear_path.h"
#include "effects/recorded_path.h"
#include "effects/mirror_position.h"
#include "effects/path_stop.h"
#include "platform/canvas.h"
#include "platform/scene_manager.h"
#include "support/harness.h"

namespace {

using glm::vec2;
using glm::vec3;

class Utility_test : public ::testing::Test {
protected:
    // Without a parent the object goes to the top level of the scene.
    platform::Game_object& make(const char* name, platform::Game_object* parent = nullptr) {
        return h.scene->create(name, parent ? &parent->transform() : nullptr);
    }

    test::Harness h;
};

TEST_F(Utility_test, FollowKeepsTheOffsetMeasuredWhenItWasLastEnabled) {
    platform::Game_object& target = make("target");
    target.transform().set_position({1, 1, 0});
    platform::Game_object& follower = make("follower");
    follower.transform().set_position({3, 0, 2});
    Follow* follow = nullptr;
    {
        // The offset is measured as the scope closes, so the target has to be assigned inside it:
        // (3, 0, 2) - (1, 1, 0) gives (2, -1, 2).
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        follow = &follower.add<Follow>();
        follow->target = &target.transform();
    }
    EXPECT_EQ(follow->difference, vec3(2, -1, 2));

    target.transform().set_position({5, 5, 0});
    h.frames(1);
    EXPECT_EQ(follower.transform().position(), vec3(7, 4, 2));

    // Moved while switched off: the new offset counts from the next enabling.
    follow->set_enabled(false);
    follower.transform().set_position({0, 0, 0});
    follow->set_enabled(true);
    // Enabling measured (0, 0, 0) - (5, 5, 0) = (-5, -5, 0), so a target at (6, 5, 0) puts the
    // follower at (1, 0, 0).
    target.transform().set_position({6, 5, 0});
    h.frames(1);
    EXPECT_EQ(follower.transform().position(), vec3(1, 0, 0));
}

TEST_F(Utility_test, MirrorAndConnectPutAnObjectOnItsTarget) {
    platform::Game_object& target = make("target");
    platform::Game_object& parent = make("parent");
    // The shifted parent tells world positions from local ones: if the target's position were
    // copied as a local one, the children would land at x 11 instead of 1.
    parent.transform().set_position({10, 0, 0});
    platform::Game_object& mirror = make("mirror", &parent);
    mirror.add<Mirror_position>().target = &target.transform();
    platform::Game_object& connected = make("connected", &parent);
    Connect_transform* connect = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        connect = &connected.add<Connect_transform>();
        connect->connection = &target.transform();
    }
    // The target moves after both components are awake but before a frame has run, so the
    // connected object can reach (1, 2, 3) only by connecting on its first frame and not on
    // waking.
    target.transform().set_position({1, 2, 3});
    h.frames(1);
    EXPECT_EQ(mirror.transform().position(), vec3(1, 2, 3));
    EXPECT_EQ(connected.transform().position(), vec3(1, 2, 3));  // before its first frame

    target.transform().set_position({4, 4, 0});
    h.frames(1);
    EXPECT_EQ(mirror.transform().position(), vec3(4, 4, 0));
    EXPECT_EQ(connected.transform().position(), vec3(1, 2, 3));  // only on request
    connect->do_connect();
    EXPECT_EQ(connected.transform().position(), vec3(4, 4, 0));
}

TEST_F(Utility_test, ActivationComponentsSwitchTheirObjects) {
    platform::Game_object& owner = make("owner");
    platform::Game_object& mirrored = make("mirrored");
    platform::Game_object& shown = make("shown");
    platform::Game_object& hidden = make("hidden");
    // The objects start active and the links are set after the components are already enabled, so
    // nothing has been switched yet.
    owner.add<Activation_connection>().connected_object = &mirrored;
    owner.add<Activate_on_activate>().game_object = &shown;
    owner.add<Deactivate_on_deactivate>().game_object = &hidden;

    owner.set_active(false);
    EXPECT_FALSE(mirrored.active_self());
    EXPECT_FALSE(hidden.active_self());
    EXPECT_TRUE(shown.active_self());  // only acts on enabling

    // Prepares both for the enabling: shown has to be switched back on, while hidden has to be
    // left as it is although its own component is enabled too.
    shown.set_active(false);
    hidden.set_active(true);
    owner.set_active(true);
    EXPECT_TRUE(mirrored.active_self());
    EXPECT_TRUE(shown.active_self());
    EXPECT_TRUE(hidden.active_self());  // only acts on disabling
}

TEST_F(Utility_test, FloorSpawnScalesWithTheHeightOfItsMiddle) {
    platform::Game_object& figure = make("figure");
    platform::Game_object& middle = make("middle", &figure);
    figure.add<Rise_from_floor>().middle = &middle.transform();
    // The scale rises from 0 to 1 along a circular curve between heights -0.48 and 0 and is
    // clamped outside them. At -0.24 the way is half done, and sqrt(1 - (1 - 0.5)^2) = sqrt(0.75),
    // about 0.87.
    const struct {
        float y, scale;
    } cases[] = {
        {-1.0f, 0.0f}, {-0.48f, 0.0f}, {-0.24f, std::sqrt(0.75f)}, {0.0f, 1.0f}, {0.3f, 1.0f},
    };
    for (const auto& c : cases) {
        // The middle is a child of the figure being scaled, and the first case leaves that figure
        // at scale 0. The expected values therefore hold only for the middle's local height; its
        // world height would have collapsed along with the scale.
        middle.transform().set_local_position({0, c.y, 0});
        h.frames(1);
        EXPECT_NEAR(figure.transform().local_scale().x, c.scale, 1e-5f) << c.y;
        EXPECT_EQ(figure.transform().local_scale().x, figure.transform().local_scale().y);
    }
}

TEST_F(Utility_test, LinearPathsStartAtTheirFirstPointAndClampTheirProgress) {
    Path_stop a{{0, 0}}, b{{100, 50}}, c{{100, 150}};
    platform::Game_object& single = make("single");
    platform::Game_object& multi = make("multi");
    Linear_path* path = nullptr;
    Recorded_path* multi_path = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        // Neither object starts on one of the points, so the checks below show that waking alone
        // moves each to its first point.
        single.transform().rect.anchored_position = {9, 9};
        multi.transform().rect.anchored_position = {9, 9};
        path = &single.add<Linear_path>();
        path->first = &b;
        path->second = &c;
        multi_path = &multi.add<Recorded_path>();
        multi_path->points = {&a, &b, &c};
    }
    EXPECT_EQ(single.transform().rect.anchored_position, vec2(100, 50));
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(0, 0));

    // Progress is clamped to 0 .. 1: a quarter of the way from y 50 to y 150 is 75, while -1 and 2
    // stop at the ends.
    const struct {
        float t;
        vec2 expected;
    } cases[] = {{0.25f, {100, 75}}, {-1.0f, {100, 50}}, {2.0f, {100, 150}}};
    for (const auto& k : cases) {
        path->lerp(k.t);
        EXPECT_EQ(single.transform().rect.anchored_position, k.expected) << k.t;
    }

    // With a single index the move runs from that entry to the next one: halfway between (0, 0)
    // and (100, 50) is (50, 25).
    multi_path->lerp(0.5f, 0);
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(50, 25));
    multi_path->lerp(0.5f, 1);
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(100, 100));
    multi_path->lerp(0.5f, 2, 0);  // any two entries, either way
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(50, 75));
    // A progress of 3 is clamped to 1, so the object lands exactly on entry 1.
    multi_path->lerp(3.0f, 0, 1);
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(100, 50));
    multi_path->set_point(2);
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(100, 150));
    // Past the last entry nothing moves.
    multi_path->lerp(0.5f, 2);
    multi_path->set_point(5);
    multi_path->set_point(-1);
    EXPECT_EQ(multi.transform().rect.anchored_position, vec2(100, 150));
}

/// A panel under a 300 × 200 parent on a canvas of the given screen size.
class Stretch_test : public Utility_test {
protected:
    platform::Transform& panel_on_screen(int width, int height) {
        h.engine.ui().set_screen_size(width, height);
        platform::Game_object& canvas = make("canvas");
        canvas.add<platform::Canvas>();
        platform::Game_object& parent = make("parent", &canvas);
        parent.transform().rect.size_delta = {300, 200};
        platform::Game_object& panel = make("panel", &parent);
        // This differs from the sizes the tests expect, so a panel that is left untouched fails
        // them.
        panel.transform().rect.size_delta = {10, 10};
        panel.add<Landscape_stretch>().value = 0.5f;
        return panel.transform();
    }
};

TEST_F(Stretch_test, OnAPortraitScreenThePanelTakesItsParentsSize) {
    platform::Transform& panel = panel_on_screen(540, 960);
    h.frames(1);
    EXPECT_EQ(panel.rect.size_delta, vec2(300, 200));
}

TEST_F(Stretch_test, OnALandscapeScreenItIsNarrowedToItsHeightTimesValue) {
    platform::Transform& panel = panel_on_screen(960, 540);
    h.frames(1);
    // The height is the parent's 200, and the width becomes 200 * 0.5 = 100 instead of 300.
    EXPECT_EQ(panel.rect.size_delta, vec2(100, 200));
}

TEST_F(Stretch_test, StretchedAnchorsAreAccountedFor) {
    platform::Transform& panel = panel_on_screen(960, 540);
    // size_delta is relative to the span of the anchors, here the parent's full 300 × 200, so a
    // panel of 100 × 200 needs 100 - 300 = -200 and 200 - 200 = 0.
    panel.rect.anchor_min = {0, 0};
    panel.rect.anchor_max = {1, 1};  // the anchors already span the parent
    h.frames(2);
    // Layout is run by hand so that screen_rect is worked out from the size_delta the component
    // has just settled on.
    h.engine.ui().layout();
    EXPECT_EQ(panel.rect.size_delta, vec2(-200, 0));
    EXPECT_FLOAT_EQ(panel.screen_rect.width, 100.0f);
    EXPECT_FLOAT_EQ(panel.screen_rect.height, 200.0f);
}

}  // namespace
