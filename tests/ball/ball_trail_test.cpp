#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/timers.h"
#include "ball/ball_trail.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/random.h"
#include "support/harness.h"

namespace {

using Node = Ball_trail::Node;

/// A trail in a scene with the frame clock; one frame is one authored frame (two ticks).
/// Samples are taken as the match takes them, with a strike colour and the ball kind's
/// factors (factors, 1 and 1 unless a test changes them).
class Trail_test : public ::testing::Test {
protected:
    Trail_test() {
        clock = &h.scene->create("clock").add<Timers>();
        platform::Game_object& o = h.scene->create("trail");
        o.set_active(false);  // woken once its fields are set, as a builder does
        o.transform().set_position({3.0f, 2.0f, 0.0f});
        trail = &o.add<Ball_trail>();
        trail->render = &o.add<platform::Mesh_renderer>();
        trail->width = 0.1f;
        trail->v_factor = 0.25f;
        trail->time = 10;
        trail->color_array = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        trail->active = true;
        o.set_active(true);
        frames(1);
    }

    void frames(int count) { h.frames(count, frame_seconds); }
    /// One frame of the match: the clock advances, contacts may pause the trail, then the
    /// point is added and the mesh built.
    void sample(glm::vec2 point, bool contact = false, int color_index = 0) {
        frames(1);
        if (contact) trail->pause();
        trail->add_point(point, color_index, factors);
        trail->do_update();
    }
    double frame_seconds = 1.0 / 30.0;
    const platform::Mesh& mesh() const { return trail->render->mesh; }

    test::Harness h;
    Timers* clock = nullptr;
    Ball_trail* trail = nullptr;
    glm::vec2 factors{1.0f, 1.0f};
};

TEST_F(Trail_test, CreatedAtTheOriginOnTheTrailLayer) {
    EXPECT_EQ(trail->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(trail->render->sorting_layer, platform::Sorting_layer::ball_trail);
    EXPECT_EQ(trail->meshf, &trail->render->mesh);
}

TEST_F(Trail_test, NoMeshBelowTwoNodes) {
    trail->do_update();
    EXPECT_TRUE(mesh().vertices.empty());
    sample({0.0f, 0.0f});
    EXPECT_EQ(trail->nodes.size(), 1u);
    EXPECT_TRUE(mesh().vertices.empty());
    EXPECT_TRUE(mesh().indices.empty());
    sample({1.0f, 0.0f});
    EXPECT_EQ(mesh().vertices.size(), 4u);
    EXPECT_EQ(mesh().indices, (std::vector<int>{3, 2, 1, 2, 1, 0}));
}

TEST_F(Trail_test, NodesAreRefusedWhileInactiveOrFrozen) {
    trail->active = false;
    sample({0.0f, 0.0f});
    EXPECT_TRUE(trail->nodes.empty());
    trail->active = true;
    clock->frozen = true;
    sample({0.0f, 0.0f});
    EXPECT_TRUE(trail->nodes.empty());
    clock->frozen = false;
    sample({0.0f, 0.0f});
    EXPECT_EQ(trail->nodes.size(), 1u);
}

TEST_F(Trail_test, NodesAgeOutAndStandStillWhileFrozen) {
    for (int i = 0; i < 5; ++i)
        sample({0.1f * static_cast<float>(i), 0.0f});
    clock->frozen = true;
    frames(20);  // the scaled clock stands still
    trail->do_update();
    EXPECT_EQ(trail->nodes.size(), 5u);
    clock->frozen = false;
    // The first node was added 4 frames before the last one, and lives 10 frames.
    frames(6);
    trail->do_update();
    EXPECT_EQ(trail->nodes.size(), 4u);
    frames(4);
    trail->do_update();
    EXPECT_TRUE(trail->nodes.empty());
    EXPECT_EQ(trail->inactive_nodes.size(), 5u);
    EXPECT_TRUE(mesh().vertices.empty());
    // Spare nodes are reused rather than made again.
    const Node* spare = trail->inactive_nodes.front();
    sample({0.0f, 0.0f});
    EXPECT_EQ(trail->nodes.front(), spare);
}

TEST_F(Trail_test, PauseRefusesNodesForTwoTicks) {
    struct Case {
        double frame_seconds;
        std::size_t nodes_after_frames[3];  // after the contact frame and the two after it
    };
    // At 30 fps only the contact frame's node is refused, at 60 fps also the next one's.
    const Case cases[] = {{1.0 / 30.0, {2, 3, 4}}, {1.0 / 60.0, {2, 2, 3}}};
    for (const Case& c : cases) {
        trail->pause();
        frame_seconds = 1.0 / 30.0;
        frames(trail->time + 1);  // every old node ages out
        trail->do_update();
        frame_seconds = c.frame_seconds;
        sample({0.0f, 0.0f});
        sample({0.2f, 0.0f});
        sample({0.4f, 0.0f}, true);
        EXPECT_TRUE(trail->nodes.back()->end);
        EXPECT_EQ(trail->nodes.size(), c.nodes_after_frames[0]);
        sample({0.6f, 0.0f});
        EXPECT_EQ(trail->nodes.size(), c.nodes_after_frames[1]);
        sample({0.8f, 0.0f});
        EXPECT_EQ(trail->nodes.size(), c.nodes_after_frames[2]);
    }
}

TEST_F(Trail_test, PauseBreaksTheRibbon) {
    sample({0.0f, 0.0f});
    sample({0.2f, 0.0f});
    sample({0.4f, 0.0f}, true);  // refused; the node at 0.2 closes the segment
    EXPECT_TRUE(trail->nodes.back()->end);
    sample({0.6f, 0.0f});
    sample({0.8f, 0.0f});
    ASSERT_EQ(trail->nodes.size(), 4u);
    // Two segments of two nodes: one quad each, not joined to each other.
    EXPECT_EQ(mesh().indices, (std::vector<int>{3, 2, 1, 2, 1, 0, 7, 6, 5, 6, 5, 4}));
    // Both ends of the closed segment and the start of the open one fade to at most 0.2;
    // the open segment's newest node is at full strength.
    for (std::size_t v = 0; v < 6; ++v)
        EXPECT_LE(mesh().uv2[v].x, 0.2f) << v;
    EXPECT_NEAR(mesh().uv2[6].x, 1.0f, 1e-6f);
    // The new segment starts at its own coordinate, not continuing the old one.
    const Node& first = *trail->nodes[2];
    EXPECT_EQ(first.v_value, first.flip_v ? 1.0f : 0.0f);
}

TEST_F(Trail_test, NewSegmentsDrawFreshFlips) {
    // Over many segments both flips take both values.
    int flips_h = 0, flips_v = 0;
    const int segments = 40;
    for (int i = 0; i < segments; ++i) {
        sample({0.0f, 0.0f});
        sample({0.1f, 0.0f});
        const Node& start = *trail->nodes[trail->nodes.size() - 2];
        const Node& next = *trail->nodes.back();
        EXPECT_EQ(next.flip_h, start.flip_h);
        EXPECT_EQ(next.flip_v, start.flip_v);
        flips_h += start.flip_h;
        flips_v += start.flip_v;
        trail->pause();
        frames(1);
    }
    EXPECT_GT(flips_h, 0);
    EXPECT_LT(flips_h, segments);
    EXPECT_GT(flips_v, 0);
    EXPECT_LT(flips_v, segments);
}

TEST_F(Trail_test, TextureCoordinateRunsOutAndEndsTheSegment) {
    // 0.25 per unit: 4 units of path are one repeat. Steps of 1.5 units pass it on the third.
    for (int i = 0; i < 4; ++i)
        sample({1.5f * static_cast<float>(i), 0.0f});
    const Node& start = *trail->nodes[0];
    const float sign = start.flip_v ? -1.0f : 1.0f;
    EXPECT_NEAR(trail->nodes[2]->v_value, start.v_value + sign * 0.75f, 1e-5f);
    const Node& past = *trail->nodes[3];
    EXPECT_NEAR(past.v_value, start.v_value + sign * 1.125f, 1e-5f);  // kept out of range
    EXPECT_TRUE(past.end);
    EXPECT_FALSE(trail->nodes[2]->end);
    // The next node starts a new segment.
    sample({7.5f, 0.0f});
    ASSERT_EQ(trail->nodes.size(), 5u);
    EXPECT_EQ(trail->nodes[4]->v_value, trail->nodes[4]->flip_v ? 1.0f : 0.0f);
}

TEST_F(Trail_test, CornersFollowTheNewestStepOnly) {
    sample({0.0f, 0.0f});
    sample({1.0f, 0.0f});  // heading right: right-hand side is down
    const Node& a = *trail->nodes[0];
    const Node& b = *trail->nodes[1];
    EXPECT_NEAR(a.point1.y, -0.1f, 1e-6f);
    EXPECT_NEAR(a.point2.y, 0.1f, 1e-6f);
    EXPECT_NEAR(b.point1.y, -0.1f, 1e-6f);
    sample({1.0f, 1.0f});  // a sharp turn up: right-hand side is +x
    const Node& c = *trail->nodes[2];
    EXPECT_NEAR(c.point1.x, 1.1f, 1e-6f);
    EXPECT_NEAR(c.point2.x, 0.9f, 1e-6f);
    // Older corners stay as they were.
    EXPECT_NEAR(b.point1.y, -0.1f, 1e-6f);
    EXPECT_NEAR(b.point1.x, 1.0f, 1e-6f);
}

TEST_F(Trail_test, ColoursFollowTheStrikes) {
    struct Case {
        int wall_hits;
        glm::vec4 color;
    };
    const Case cases[] = {{0, {1, 1, 1, 1}}, {2, {0, 1, 0, 1}}, {3, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        sample({0.0f, 0.0f}, false, c.wall_hits);
        EXPECT_EQ(trail->nodes.back()->color, c.color) << c.wall_hits;
    }
}

TEST_F(Trail_test, TheBallKindsFactorsScaleTheWidthAndTheTextureAdvance) {
    factors = {2.0f, 0.5f};  // twice as broad, the texture stretched to twice the length
    sample({0.0f, 0.0f});
    sample({1.0f, 0.0f});
    const Node& a = *trail->nodes[0];
    const Node& b = *trail->nodes[1];
    EXPECT_NEAR(b.point1.y, -0.2f, 1e-6f) << "half width 0.1 x 2";
    EXPECT_NEAR(b.point2.y, 0.2f, 1e-6f);
    EXPECT_NEAR(std::abs(b.v_value - a.v_value), 0.5f, 1e-6f) << "1 unit x 0.25 / 0.5";
}

TEST_F(Trail_test, VertexLayoutOfTwoNodes) {
    sample({0.0f, 0.0f});
    sample({0.0f, 1.0f});
    const Node& a = *trail->nodes[0];
    ASSERT_EQ(mesh().vertices.size(), 4u);
    EXPECT_EQ(mesh().vertices[0], glm::vec3(a.point1, 0.0f));
    EXPECT_EQ(mesh().vertices[1], glm::vec3(a.point2, 0.0f));
    const float across1 = a.flip_h ? 1.0f : 0.0f;
    EXPECT_EQ(mesh().uv[0], glm::vec2(a.v_value, across1));
    EXPECT_EQ(mesh().uv[1], glm::vec2(a.v_value, 1.0f - across1));
    EXPECT_EQ(mesh().colors.size(), 4u);
    // Both nodes start or end the segment: faded to 0.2.
    EXPECT_NEAR(mesh().uv2[0].x, 0.2f, 1e-6f);
    sample({0.0f, 2.0f});
    // The middle node of three is at full strength less one frame's age.
    EXPECT_GT(mesh().uv2[2].x, 0.2f);
}

}  // namespace
