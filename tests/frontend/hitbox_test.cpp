#include <gtest/gtest.h>

#include "frontend/collider_ui_hitbox.h"
#include "frontend/frontend_fixture.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"

namespace {

using frontend_test::centred_box;
using glm::vec2;

TEST(Collider_point_test, APointInTheObjectsOwnSpaceIsInsideTheShapeEdgesIncluded) {
    test::Harness h;
    platform::Game_object& object = h.scene->create("shapes");
    // Scale and turn are not applied: the point is in the object's own space.
    object.transform().set_local_scale({3.0f, 0.5f, 1.0f});
    object.transform().set_local_euler_angles({0.0f, 0.0f, 30.0f});
    auto& circle = object.add<platform::Circle_collider>();
    circle.set_radius(2.0f);
    circle.set_offset({1.0f, 0.0f});
    auto& box = object.add<platform::Box_collider>();
    box.set_size({4.0f, 2.0f});
    box.set_offset({0.0f, -1.0f});

    const struct {
        const platform::Collider& collider;
        vec2 point;
        bool inside;
    } cases[] = {
        {circle, {1.0f, 0.0f}, true},   // centre
        {circle, {3.0f, 0.0f}, true},   // on the edge
        {circle, {-1.0f, 0.0f}, true},  // the other edge, measured from the offset
        {circle, {2.5f, 1.5f}, false},  // in the bounding box, outside the round
        {circle, {-1.5f, 0.0f}, false},
        {box, {0.0f, -1.0f}, true},
        {box, {2.0f, 0.0f}, true},    // a corner
        {box, {-2.0f, -2.0f}, true},  // the opposite corner
        {box, {2.01f, -1.0f}, false},
        {box, {0.0f, 0.1f}, false},  // above, once the offset counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.collider.overlap_local_point(c.point), c.inside)
            << c.point.x << ", " << c.point.y;
}

/// A 200 × 200 element whose pointer area is a circle of radius 100 on its centre.
class Hitbox_test : public frontend_test::Fixture {
protected:
    Hitbox_test() {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        element = &make_element("round", centred_box(270, 480, 200, 200));
        button = &element->add<Button_state>();
        probe = &element->add<frontend_test::Flag_probe>();
        probe->button = button;
        circle = &element->add<platform::Circle_collider>();
        circle->set_radius(100.0f);
        hitbox = &element->add<Collider_ui_hitbox>();
    }

    bool pressed_at(vec2 p) {
        touch_down(1, p);
        touch_up(1);
        frames();
        return probe->down;
    }

    platform::Game_object* element = nullptr;
    Button_state* button = nullptr;
    frontend_test::Flag_probe* probe = nullptr;
    platform::Circle_collider* circle = nullptr;
    Collider_ui_hitbox* hitbox = nullptr;
};

TEST_F(Hitbox_test, TakesItsColliderAndMakesItATrigger) {
    EXPECT_EQ(hitbox->collider, circle);
    EXPECT_TRUE(circle->is_trigger());
}

TEST_F(Hitbox_test, OnlyPressesInsideTheCollidersShapeReachTheElement) {
    const struct {
        vec2 point;
        bool hit;
    } cases[] = {
        {{270, 480}, true},  {{360, 480}, true},  // near the rim
        {{180, 400}, false},                      // inside the rect, in its corner
        {{365, 575}, false},                      // the opposite corner
        {{500, 480}, false},                      // outside the rect
    };
    for (const auto& c : cases)
        EXPECT_EQ(pressed_at(c.point), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(Hitbox_test, TheShapeScalesWithTheElement) {
    element->transform().set_local_scale({0.5f, 0.5f, 1.0f});
    // On screen the rect is 100 px square and the circle's radius 50 px.
    EXPECT_TRUE(pressed_at({305, 515}));   // 49.5 px from the centre, diagonally
    EXPECT_FALSE(pressed_at({310, 520}));  // 56.6 px: outside the circle, inside the rect
}

TEST_F(Hitbox_test, APressRefusedByTheShapeGoesToWhatLiesBeneath) {
    // An element behind the round one (drawn first) gets the corner presses.
    platform::Game_object& behind = make_element("behind", centred_box(270, 480, 400, 400));
    behind.transform().set_as_first_sibling();
    Button_state& behind_button = behind.add<Button_state>();
    auto& behind_probe = behind.add<frontend_test::Flag_probe>();
    behind_probe.button = &behind_button;

    EXPECT_FALSE(pressed_at({180, 400}));
    EXPECT_TRUE(behind_probe.down);
    EXPECT_TRUE(pressed_at({270, 480}));
    EXPECT_FALSE(behind_probe.down);
}

TEST_F(Hitbox_test, ADisabledColliderTakesNoPresses) {
    circle->set_enabled(false);
    EXPECT_FALSE(pressed_at({270, 480}));
}

}  // namespace
