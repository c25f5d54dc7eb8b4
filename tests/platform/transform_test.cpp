/*
 * Checks how positions, rotations and scales combine down a tree of transforms. Each test builds
 * named objects in the harness scene, changes them through local or world setters, and reads the
 * result back through the other kind of getter, so a stale cached matrix or a wrong inverse shows
 * up as a wrong pose.
 */
#include <gtest/gtest.h>

#include "platform/math.h"
#include "support/harness.h"

namespace {

void expect_near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class Transforms : public ::testing::Test {
protected:
    test::Harness h;
    platform::Transform& make(const char* name, platform::Transform* parent = nullptr) {
        return h.scene->create(name, parent).transform();
    }
};

TEST_F(Transforms, WorldIsParentTimesLocal) {
    auto& parent = make("parent");
    auto& child = make("child", &parent);
    parent.set_local_position({1, 2, 0});
    parent.set_local_rotation(platform::math::z_rotation(90));
    parent.set_local_scale({2, 2, 1});
    child.set_local_position({1, 0, 0});
    expect_near(child.position(), {1, 4, 0});  // (1,0) scaled 2, turned 90°, moved (1,2)
    expect_near(child.up(), {-1, 0, 0});
    expect_near(child.right(), {0, 1, 0});
    // Moving the parent later moves the child (lazy matrix must notice).
    parent.set_local_position({0, 0, 0});
    expect_near(child.position(), {0, 2, 0});
}

TEST_F(Transforms, SettingWorldPoseUnderARotatedParent) {
    auto& parent = make("parent");
    auto& child = make("child", &parent);
    parent.set_position({5, 0, 0});
    parent.set_local_rotation(platform::math::z_rotation(45));
    // The setter has to undo the parent: the world offset (0,3) turned back by 45° is stored as
    // about (2.12, 2.12) locally.
    child.set_position({5, 3, 0});
    expect_near(child.position(), {5, 3, 0});
    // World rotation zero means a local turn of -45° here, so up is world up again.
    child.set_rotation(platform::math::z_rotation(0));
    expect_near(child.up(), {0, 1, 0});
}

TEST_F(Transforms, ReparentingKeepsWorldPoseOrLocal) {
    auto& a = make("a");
    auto& b = make("b");
    auto& c = make("c");
    a.set_position({3, 0, 0});
    b.set_position({0, 4, 0});
    c.set_position({1, 1, 0});
    c.set_parent(&a);  // world stays
    expect_near(c.position(), {1, 1, 0});
    // (1,1) seen from a at (3,0).
    expect_near(c.local_position(), {-2, 1, 0});
    c.set_parent(&b, false);  // local stays
    // The kept local (-2,1) is now added to b at (0,4).
    expect_near(c.position(), {-2, 5, 0});
    EXPECT_EQ(a.child_count(), 0);
    EXPECT_EQ(b.child(0), &c);
}

TEST_F(Transforms, CannotParentUnderOwnDescendant) {
    auto& a = make("a");
    // Release builds refuse the cycle and leave the tree as it was; builds with asserts stop the
    // process, so that branch needs a death test.
    auto& b = make("b", &a);
#ifdef NDEBUG
    a.set_parent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
#else
    EXPECT_DEATH(a.set_parent(&b), "descendant");
#endif
}

TEST_F(Transforms, MirroredHalfTurnAboutY) {
    auto& t = make("sprite");
    t.set_local_euler_angles({0, 180, 0});
    expect_near(t.right(), {-1, 0, 0});
    expect_near(t.up(), {0, 1, 0});
    expect_near(t.transform_point({1, 0, 0}), {-1, 0, 0});
}

TEST_F(Transforms, VersionGrowsWithChangesAboveToo) {
    auto& parent = make("parent");
    auto& child = make("child", &parent);
    // Just inequality is checked, so the size of the step is free to change.
    const auto before = child.version();
    parent.set_local_position({1, 0, 0});
    EXPECT_NE(child.version(), before);
}

TEST_F(Transforms, SiblingOrder) {
    auto& root = make("root");
    auto& a = make("a", &root);
    auto& b = make("b", &root);
    auto& c = make("c", &root);
    // The order becomes b, c, a; moving c to the front then gives c, b, a, with a still at index
    // 2.
    a.set_as_last_sibling();
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(root.child(2), &a);
    c.set_sibling_index(0);
    EXPECT_EQ(root.child(0), &c);
    EXPECT_EQ(a.sibling_index(), 2);
}

}  // namespace
