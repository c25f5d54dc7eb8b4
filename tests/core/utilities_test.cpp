/*
 * Checks the small core helpers for curves, probability, vectors, objects, transforms, lists,
 * colours and required references, mostly by running a table of inputs against results that can be
 * worked out by hand. Tests about game objects first build a harness and then create components in
 * its scene, so the references they hold are only good while that harness lives. Tests that count
 * or replay random draws first reseed the one shared generator, which makes their outcome
 * repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/chance.h"
#include "core/curves.h"
#include "core/lists.h"
#include "core/objects.h"
#include "core/require.h"
#include "core/tint.h"
#include "core/transforms.h"
#include "core/vectors.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "support/harness.h"

namespace {

using glm::vec2;
using glm::vec3;

TEST(Curves_remap, MapsAndClampsInEitherDirection) {
    // Each expected value is min_to + (value - min_from) / (max_from - min_from) * (max_to -
    // min_to). For 20 from 0..10 to 1..0 that is 1 + 2 * -1 = -1, which clamping pulls back to 0.
    // For 3 from 4..2 it is -1 / -2 = 0.5, so a reversed source needs no special case as long as
    // the signs are kept.
    const struct {
        float value, min_from, max_from, min_to, max_to;
        bool clamp;
        float expected;
    } cases[] = {
        {5, 0, 10, 1, 0, true, 0.5f},
        {20, 0, 10, 1, 0, true, 0.0f},  // reversed bounds still clamp
        {20, 0, 10, 1, 0, false, -1.0f},
        {-5, 0, 10, 1, 0, true, 1.0f},
        {15, 10, 20, 0, 1, true, 0.5f},
        {25, 10, 20, 0, 100, true, 100.0f},
        {25, 10, 20, 0, 100, false, 150.0f},
        {3, 4, 2, 0, 1, true, 0.5f},  // reversed source range
    };
    // The input is printed on failure because a loop over rows otherwise gives no hint which one
    // broke.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(
            Curves::remap_clamp(c.value, c.min_from, c.max_from, c.min_to, c.max_to, c.clamp),
            c.expected)
            << c.value << " from " << c.min_from << ".." << c.max_from << " to " << c.min_to << ".."
            << c.max_to;
    EXPECT_FLOAT_EQ(Curves::remap_clamp(7.5f, 5, 10), 0.5f);  // default target 0..1
}

TEST(Curves_remap, FromAndToUnitRange) {
    // A quarter of the way from 10 to 20 is 10 + 0.25 * 10 = 12.5.
    EXPECT_FLOAT_EQ(Curves::remap_from_01(0.25f, 10, 20), 12.5f);
    EXPECT_FLOAT_EQ(Curves::remap_from_01(2.0f, 10, 20), 20.0f);
    EXPECT_FLOAT_EQ(Curves::remap_from_01(2.0f, 10, 20, false), 30.0f);
    // Clamping has to work on the 0..1 input or on ordered bounds: with the target running from 20
    // down to 10, an input of 2 must stop at 10, the second bound, although it is the smaller
    // number.
    EXPECT_FLOAT_EQ(Curves::remap_from_01(2.0f, 20, 10), 10.0f);
    EXPECT_FLOAT_EQ(Curves::remap_from_01(-1.0f, 20, 10), 20.0f);
    EXPECT_FLOAT_EQ(Curves::remap_to_01(15, 10, 20), 0.5f);
    EXPECT_FLOAT_EQ(Curves::remap_to_01(30, 10, 20), 1.0f);
    // Unclamped, 30 lies two range widths above 10: (30 - 10) / 10 = 2.
    EXPECT_FLOAT_EQ(Curves::remap_to_01(30, 10, 20, false), 2.0f);
    EXPECT_FLOAT_EQ(Curves::remap_to_01(0, 10, 20), 0.0f);
}

TEST(Curves, LoopsAndPingPong) {
    // Angles are given in whole turns here, so half a turn is pi and the sine peaks at a quarter
    // turn.
    EXPECT_FLOAT_EQ(Curves::turns_to_radians(0.5f), platform::math::pi);
    EXPECT_NEAR(Curves::sine_wave(0.25f), 1.0f, 1e-6f);
    // One full turn later the wave must repeat; the tolerance is wider because the larger angle
    // loses more float precision.
    EXPECT_NEAR(Curves::sine_wave(1.25f), 1.0f, 1e-5f);
    EXPECT_NEAR(Curves::cosine_wave(0.5f), -1.0f, 1e-6f);
    // The wave climbs from 0 to 1 in the first half of the range and falls back to 0 in the
    // second, so 0.25 is halfway up.
    EXPECT_FLOAT_EQ(Curves::pingpong_010(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Curves::pingpong_010(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(Curves::pingpong_010(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Curves::pingpong_010(1.0f), 0.0f);
}

TEST(Curves, PureBounceIsThreeHopsFromZeroToZero) {
    // Hop tops where the bounce curve has its vertices (u = 6/11, 9/11, 10.5/11).
    const struct {
        // The helper covers only the part of the bounce curve from u = 4/11 to 1, so a row turns
        // its u into t with (u - 4/11) / (7/11). For the first top, u = 6/11 gives t = 2/7. Each
        // hop is a quarter as high as the one before: 1/4, 1/16, 1/64.
        float t, expected;
    } cases[] = {
        {0.0f, 0.0f},
        {(6.0f / 11 - 4.0f / 11) / (7.0f / 11), 0.25f},
        {(9.0f / 11 - 4.0f / 11) / (7.0f / 11), 0.0625f},
        {(10.5f / 11 - 4.0f / 11) / (7.0f / 11), 0.015625f},
        {(8.0f / 11 - 4.0f / 11) / (7.0f / 11), 0.0f},  // a landing between hops
        {1.0f, 0.0f},
        {-1.0f, 0.0f},  // limited to the curve's range
        {2.0f, 0.0f},
    };
    // The t values are themselves rounded fractions, so heights are compared with a small absolute
    // tolerance; a relative one would be useless at the landings, where the height is 0.
    for (const auto& c : cases)
        EXPECT_NEAR(Curves::pure_bounce(c.t), c.expected, 2e-6f) << c.t;
}

TEST(Curves_spring, OneImplicitStep) {
    float x = 0.0f, v = 0.0f;
    // Position and velocity are updated in place; the other arguments are target, damping, angular
    // frequency w and step h. With f = 1 + 2 * h * damping * w and d = 1 / (f + h^2 w^2), the new
    // x is (f * x + h * v + h^2 w^2 * target) * d, here 1 * 1/2.
    Curves::spring(x, v, 1.0f, 0.0f, 1.0f, 1.0f);  // f = 1, d = 1/2
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    x = 2.0f, v = 1.0f;
    // Both results must come from the old x and v. The position is (2 * 2 + 0.5 * 1) / 3 = 1.5,
    // and the velocity is (1 + 2 * (0 - 2)) / 3 = -1, using x = 2 and not the freshly computed
    // 1.5.
    Curves::spring(x, v, 0.0f, 0.5f, 2.0f, 0.5f);  // f = 2, h w^2 = 2, h^2 w^2 = 1, d = 1/3
    EXPECT_FLOAT_EQ(x, (2.0f * 2.0f + 0.5f) / 3.0f);
    EXPECT_FLOAT_EQ(v, (1.0f - 2.0f * 2.0f) / 3.0f);
}

TEST(Curves_spring, SettlesAndStaysStableForHugeSteps) {
    // The steps run from one ordinary frame to 1000 seconds. An explicit integrator would blow up
    // at the larger ones, while the implicit form divides by a term that grows with the square of
    // the step.
    for (float step : {1.0f / 60.0f, 1.0f, 1000.0f}) {
        float x = 0.0f, v = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            Curves::spring(x, v, 3.0f, 0.3f, 10.0f, step);
            // This is an ASSERT so that a diverging spring ends the test at once and does not
            // report 2000 failures. The limit of 10 leaves room for the overshoot of a weakly
            // damped spring around its target of 3.
            ASSERT_TRUE(std::isfinite(x) && std::abs(x) < 10.0f) << step;
        }
        EXPECT_NEAR(x, 3.0f, 1e-3f) << step;
        EXPECT_NEAR(v, 0.0f, 1e-2f) << step;
    }
}

TEST(Chance_ramp, EventsLowerAndMissesRaiseTheProbability) {
    float p = 0.3f;
    // An event lowers p by (1 - start) * strength, here 0.7, and a miss raises it by start *
    // strength, here 0.3. The value may go negative, as it does here with -0.4.
    Chance::step_ramp(true, 0.3f, p, 1.0f);
    EXPECT_FLOAT_EQ(p, 0.3f - 0.7f);
    Chance::step_ramp(false, 0.3f, p, 1.0f);
    EXPECT_FLOAT_EQ(p, 0.3f - 0.7f + 0.3f);
    p = 0.5f;
    // Half strength halves the change: 0.5 + 0.2 * 0.5 = 0.6. Ten more misses add 0.1 each and
    // reach 1.6, so callers must cope with values above 1.
    Chance::step_ramp(false, 0.2f, p, 0.5f);
    EXPECT_FLOAT_EQ(p, 0.6f);
    for (int i = 0; i < 10; ++i)
        Chance::step_ramp(false, 0.2f, p, 0.5f);
    EXPECT_FLOAT_EQ(p, 1.6f);  // no bounds
}

TEST(Chance_ramp, LongRunRateStaysNearStartProbability) {
    platform::Random::init_state(7);
    float p = 0.3f;
    int events = 0;
    for (int i = 0; i < 20000; ++i) {
        // The draw has to be compared with p before the ramp changes it. A hit then costs 0.7 *
        // 0.2 = 0.14 and a miss gives back 0.3 * 0.2 = 0.06, so p holds its level at 3 hits for
        // every 7 misses, which is the start probability of 0.3.
        const bool hit = platform::Random::value() < p;
        events += hit;
        Chance::step_ramp(hit, 0.3f, p, 0.2f);
    }
    EXPECT_NEAR(events / 20000.0, 0.3, 0.01);
}

TEST(Vectors, RotateTowardTurnsByAtMostTheSpeed) {
    // Speeds are degrees per call, and 0.5235988 is 30 degrees in radians. A real turn keeps the
    // length of the first vector, while a speed greater than the remaining angle returns the
    // target with the target's length. That is why {1, 0} toward {3, 0} gives {3, 0} at speed 1
    // but stays {1, 0} at speed 0, where the speed does not exceed the angle.
    const struct {
        vec2 angle, target;
        float speed;
        vec2 expected;
    } cases[] = {
        {{1, 0}, {0, 1}, 90, {0, 1}},  // speed equals the angle: turned, not snapped
        {{1, 0}, {0, 5}, 91, {0, 5}},  // faster than the angle: the target itself
        {{2, 0}, {0, 5}, 90, {0, 2}},  // a turn keeps the length
        {{1, 0}, {0, 1}, 30, {std::cos(0.5235988f), std::sin(0.5235988f)}},
        {{1, 0}, {0, -1}, 30, {std::cos(0.5235988f), -std::sin(0.5235988f)}},
        {{1, 0}, {-1, 0}, 45, {std::sqrt(0.5f), std::sqrt(0.5f)}},  // half turn: counter-clockwise
        {{1, 0}, {3, 0}, 1, {3, 0}},
        {{1, 0}, {3, 0}, 0, {1, 0}},  // no angle, no speed: turned by +0
    };
    for (const auto& c : cases) {
        // Turned vectors pass through sine and cosine, so they are compared with a tolerance; only
        // the snapping case below can be exact.
        const vec2 r = Vectors::rotate_toward(c.angle, c.target, c.speed);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.speed;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.speed;
    }
    // The snapping branch returns the target exactly.
    EXPECT_EQ(Vectors::rotate_toward({1, 0}, {0, 5}, 91), vec2(0, 5));
}

TEST(Vectors, NearestAxisPicksTheNearestAxis) {
    const vec2 right{1, 0}, up{0, 1}, left{-1, 0}, down{0, -1};
    // The exact diagonals are ties, and their outcome is fixed here: right wins both of its
    // diagonals and left loses both of its own, to down and to up. Lengthening one component by
    // 0.01 settles the tie, as {1, -1.01} going down shows.
    const struct {
        vec2 v, expected;
    } cases[] = {
        {{1, 0}, right},     {{0, 1}, up},         {{-1, 0}, left},
        {{0, -1}, down},     {{1, -1}, right},  // down-right, +45
        {{-1, -1}, down},                       // down-left, +135
        {{-1, 1}, up},                          // up-left, -135
        {{1, 1}, right},                        // up-right, -45
        {{1, -1.01f}, down}, {{-1.01f, -1}, left}, {{-1.01f, 1}, left},
        {{1, 1.01f}, up},    {{5, 0.1f}, right},   {{-0.1f, 5}, up},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vectors::nearest_axis(c.v), c.expected) << c.v.x << ", " << c.v.y;
}

TEST(Vectors, Midpoints) {
    const vec3 a{1, 2, 3}, b{5, -2, 7};
    // The halfway point is ((1 + 5) / 2, (2 - 2) / 2, (3 + 7) / 2).
    EXPECT_EQ(Vectors::point_between(a, b), vec3(3, 0, 5));
    // Despite its name this helper returns the midpoint too; the difference of the two points
    // would be {4, -4, 4}.
    EXPECT_EQ(Vectors::vector_between(a, b), vec3(3, 0, 5));
}

TEST(Objects_and_transforms, PieCheckLooksAlongTheLocalUpAxisAtAnyDistance) {
    test::Harness h;
    struct Marker final : platform::Behaviour {};
    auto& collider = h.scene->create("collider").add<Marker>();
    // The collider stands away from the origin and is turned, so a check that used world positions
    // or the world's up axis would fail.
    collider.transform().set_position({1, 1, 0});
    collider.transform().set_rotation(platform::math::z_rotation(90));  // up points left
    auto& other = h.scene->create("other").add<Marker>();
    // The 30 degrees count to either side of the axis. The point {0, 1.5} is offset by {-1, 0.5},
    // which is 26.6 degrees off and inside; were 30 the full width, the limit would be 15 and it
    // would be outside.
    const struct {
        vec3 position;
        bool inside;
    } cases[] = {
        {{-100, 1, 5}, true},                      // far away, straight ahead; z ignored
        {{0, 1.5f, 0}, true},                      // 26.6 degrees off the axis
        {{0, 2, 0}, false},                        // 45 degrees off
        {{1, 5, 0}, false},   {{3, 1, 0}, false},  // behind
    };
    for (const auto& c : cases) {
        other.transform().set_position(c.position);
        EXPECT_EQ(Vectors::in_pie_slice(collider, 30.0f, other), c.inside)
            << c.position.x << ", " << c.position.y;
    }
}

// Two separate component types let the name search further down show that it also filters by type.
struct Tag : platform::Behaviour {};
struct Other_tag final : platform::Behaviour {};

TEST(Objects_and_transforms, ActivitySettersAndTransforms) {
    test::Harness h;
    auto& parent = h.scene->create("parent").add<Tag>();
    auto& child = h.scene->create("child", &parent.transform()).add<Tag>();
    EXPECT_TRUE(Objects::is_active(child));
    // Switching off the parent leaves the child's own flag alone, so the child is inactive in the
    // scene while active_self() still says true. Switching the parent on again therefore brings
    // the child back without touching it.
    Objects::set_active(parent, false);
    EXPECT_FALSE(Objects::is_active(child));  // the parent counts
    EXPECT_TRUE(child.game_object().active_self());
    Objects::set_active(parent, true);
    // The effect runs downward only: an inactive child does not change its parent.
    Objects::set_active(child, false);
    EXPECT_FALSE(Objects::is_active(child));
    EXPECT_TRUE(Objects::is_active(parent));

    platform::Transform& t = parent.transform();
    t.set_position({1, 2, 3});
    Transforms::set_xy(t, {7, 8});
    EXPECT_EQ(t.position(), vec3(7, 8, 3));

    // The 180 about y must survive a change of z, so the setter has to replace one angle and not
    // the whole rotation.
    t.set_local_euler_angles({0, 180, 10});
    Transforms::set_z_angle(t, 45);
    const vec3 e = t.local_euler_angles();
    EXPECT_NEAR(e.y, 180, 1e-3f);
    EXPECT_NEAR(e.z, 45, 1e-3f);

    // The direction is normalised, so {-3, 3} becomes an up axis of about {-0.707, 0.707}. The
    // forward axis returning to +z shows that the earlier half turn about y is replaced, not kept.
    Transforms::set_sprite_direction(t, {-3, 3});
    EXPECT_NEAR(t.up().x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(t.up().y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(t.forward().z, 1.0f, 1e-5f);
}

TEST(Lists, ActivateOnlyShowsOneElement) {
    test::Harness h;
    std::vector<Tag*> list;
    for (int i = 0; i < 3; ++i)
        list.push_back(&h.scene->create("item").add<Tag>());
    // The rows run in order on the same three objects, so each one must also undo the row before
    // it. An index outside the list, 3 or -1, is allowed and hides everything.
    const struct {
        int index;
        std::vector<bool> active;
    } cases[] = {{1, {false, true, false}},
                 {0, {true, false, false}},
                 {3, {false, false, false}},
                 {-1, {false, false, false}},
                 {2, {false, false, true}}};
    for (const auto& c : cases) {
        Objects::activate_only(list, c.index);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->game_object().active_self(), c.active[i]) << c.index << ":" << i;
    }
    // The same call also takes plain game objects. The last row left both of these inactive, so
    // the first one being active now is the work of this call.
    std::vector<platform::Game_object*> objects{&list[0]->game_object(), &list[1]->game_object()};
    Objects::activate_only(objects, 0);
    EXPECT_TRUE(objects[0]->active_self());
    EXPECT_FALSE(objects[1]->active_self());
}

TEST(Lists, AppendAllAppendsInOrder) {
    std::vector<int> list{1, 2};
    Lists::append_all(list, std::vector<int>{3, 4});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    // Appending a list to itself must add the original four elements once. Reading from the source
    // while the vector grows would follow moved storage or never reach the end.
    Lists::append_all(list, list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(Lists, RandomIndexIsUniformAndSkipsTheExcludedOne) {
    platform::Random::init_state(3);
    const std::vector<int> list{10, 20, 30, 40};
    // Counts are kept per index, so both the missing index 2 and an uneven share among the others
    // show up.
    int counts[4] = {};
    for (int i = 0; i < 8000; ++i)
        ++counts[Lists::random_index(list, 2)];
    EXPECT_EQ(counts[2], 0);
    // The draws should split evenly over three indices, about 2666 each, with a standard deviation
    // near 42. Passing each draw of 2 on to its neighbour would give that one about 4000, far
    // outside the tolerance of 200.
    for (int i : {0, 1, 3})
        EXPECT_NEAR(counts[i], 8000 / 3, 200) << i;
    int all[4] = {};
    for (int i = 0; i < 8000; ++i)
        ++all[Lists::random_index(list)];
    for (int n : all)
        EXPECT_NEAR(n, 2000, 200);
}

TEST(Lists, RandomFromTinyLists) {
    const std::vector<int> none;
    const std::vector<int> one{5};
    // An empty list has no valid index, so -1 comes back and must be checked before it is used as
    // a subscript. The element version returns 0 for ints, which a caller cannot tell from a
    // stored 0.
    EXPECT_EQ(Lists::random_index(none), -1);
    EXPECT_EQ(Lists::random_element(none), 0);
    // Nothing else to draw: the only index, rather than drawing forever.
    EXPECT_EQ(Lists::random_index(one, 0), 0);
    EXPECT_EQ(Lists::random_element(one), 5);
    platform::Random::init_state(9);
    const std::vector<int> two{7, 8};
    // One draw could miss the excluded index by luck, so the draw is repeated; with two elements
    // only index 1 is ever allowed.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Lists::random_index(two, 0), 1);
}

TEST(Lists, RandomElementDrawsFromTheSharedGenerator) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    platform::Random::init_state(11);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(Lists::random_element(list));
    // Going back to the same seed must replay the same picks, which holds only if the helper takes
    // its numbers from platform::Random and uses no generator of its own.
    platform::Random::init_state(11);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Lists::random_element(list), first[static_cast<std::size_t>(i)]);
}

TEST(Lists, ChildByNameSearchesTheHierarchyIncludingInactive) {
    test::Harness h;
    platform::Scene& s = *h.scene;
    auto& root = s.create("root").add<Tag>();
    platform::Transform& r = root.transform();
    // The children are, in order, a, b and later, with deep below b. Both deep and later match the
    // name, so the result tells a depth-first search from one that goes level by level.
    platform::Game_object& a = s.create("a", &r);
    a.add<Other_tag>();  // right name, wrong type
    platform::Game_object& b = s.create("b", &r);
    auto& deep = s.create(" target\t", &b.transform()).add<Tag>();
    auto& later = s.create("target", &r).add<Tag>();
    b.set_active(false);
    // The rename comes after creation, so the search has to read the current name.
    a.name = "target";

    EXPECT_EQ(Objects::child_by_name<Tag>(root, "target"), &deep);  // depth first, inactive too
    // Spaces are trimmed on both sides of the comparison: the object is called " target\t" and the
    // query has blanks of its own.
    EXPECT_EQ(Objects::child_by_name<Tag>(root, "  target "), &deep);
    EXPECT_EQ(Objects::child_by_name<Other_tag>(root, "target"), a.get<Other_tag>());
    // The search begins with the starting object itself, before its children.
    EXPECT_EQ(Objects::child_by_name<Tag>(root, "root"), &root);
    EXPECT_EQ(Objects::child_by_name<Tag>(later, "target"), &later);
    EXPECT_EQ(Objects::child_by_name<Tag>(root, "missing"), nullptr);
    EXPECT_EQ(Objects::child_by_name<Tag>(deep, "root"), nullptr);  // never looks upward
}

TEST(Tint, AlphaAndValueSettersKeepTheRestOfTheColour) {
    test::Harness h;
    platform::Game_object& object = h.scene->create("coloured");
    auto& sprite = object.add<platform::Sprite_renderer>();
    auto& image = object.add<platform::Image>();
    auto& text = h.scene->create("label").add<platform::Text>();
    const glm::vec4 colour{0.2f, 0.4f, 0.6f, 0.8f};
    // All three start from the same colour, so whatever differs afterwards was changed by a
    // setter.
    sprite.color = image.color = text.color = colour;

    Tint::set_alpha(sprite, 0.25f);
    Tint::set_image_alpha(image, 0.5f);
    Tint::set_image_alpha(text, 0.0f);
    // Exact comparison works because the setters store the given numbers and do no arithmetic on
    // them.
    EXPECT_EQ(sprite.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(text.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));

    // Grey writes the same value to red, green and blue and leaves the alpha of 0.25 set above.
    Tint::set_grey(sprite, 0.7f);
    EXPECT_EQ(sprite.color, glm::vec4(0.7f, 0.7f, 0.7f, 0.25f));
}

}  // namespace

TEST(Require, AGivenReferenceIsReturnedAndAMissingOneStopsTheGameNamingIt) {
    int value = 3;
    // Comparing addresses shows that the reference is to the caller's own object and not to a
    // copy.
    EXPECT_EQ(&require(&value, "Owner::value"), &value);
    // A death test runs the call in a child process, so the test program survives, and it matches
    // the text against what that process wrote to standard error.
    EXPECT_DEATH(require(static_cast<int*>(nullptr), "Ball::match"),
                 "scene reference missing: Ball::match");
}
