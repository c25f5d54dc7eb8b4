/*
 * Checks the easing curves at chosen inputs with known results, then at 0 and 1, the ends of an
 * animation's progress. Tables of function pointers let one loop cover many curves, since they
 * share one signature. The tables are written out by hand, so a new curve is tested only once it
 * is added to them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/easing.h"

namespace {

using Curve = float (*)(float);

TEST(Easing, KnownPoints) {
    // The expected values follow from the shapes: Quad.InOut at 0.25 is 2 * 0.25^2 = 0.125, and at
    // 0.75 it mirrors that to 1 - 0.125 = 0.875. The low points of Bounce.Out between landings are
    // 0.75, 0.9375 and 0.984375, which lie 1/4, 1/16 and 1/64 below 1.
    const struct {
        const char* name;
        Curve curve;
        float k, expected;
    } cases[] = {
        {"Quad.In", Easing::Quad::In, 0.5f, 0.25f},
        {"Quad.Out", Easing::Quad::Out, 0.5f, 0.75f},
        {"Quad.InOut", Easing::Quad::InOut, 0.25f, 0.125f},
        {"Quad.InOut", Easing::Quad::InOut, 0.5f, 0.5f},
        {"Quad.InOut", Easing::Quad::InOut, 0.75f, 0.875f},
        {"Cubic.In", Easing::Cubic::In, 0.5f, 0.125f},
        {"Cubic.Out", Easing::Cubic::Out, 0.5f, 0.875f},
        {"Cubic.InOut", Easing::Cubic::InOut, 0.25f, 0.0625f},
        {"Cubic.InOut", Easing::Cubic::InOut, 0.5f, 0.5f},
        {"Cubic.InOut", Easing::Cubic::InOut, 0.75f, 0.9375f},
        {"Sin.In", Easing::Sin::In, 0.5f, 1.0f - std::sqrt(0.5f)},
        {"Sin.Out", Easing::Sin::Out, 0.5f, std::sqrt(0.5f)},
        {"Sin.InOut", Easing::Sin::InOut, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
        {"Sin.InOut", Easing::Sin::InOut, 0.5f, 0.5f},
        {"Circular.Out", Easing::Circular::Out, 0.5f, std::sqrt(0.75f)},
        {"Elastic.Out", Easing::Elastic::Out, 0.1f, 1.0f},   // the wave crosses 1
        {"Elastic.Out", Easing::Elastic::Out, 0.2f, 1.25f},  // first overshoot
        {"Bounce.Out", Easing::Bounce::Out, 0.25f, 0.47265625f},
        {"Bounce.Out", Easing::Bounce::Out, 0.36363637f, 1.0f},  // the first landing
        {"Bounce.Out", Easing::Bounce::Out, 0.54545456f, 0.75f},
        {"Bounce.Out", Easing::Bounce::Out, 0.72727275f, 1.0f},
        {"Bounce.Out", Easing::Bounce::Out, 0.8181818f, 0.9375f},
        {"Bounce.Out", Easing::Bounce::Out, 0.95454544f, 0.984375f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve(c.k), c.expected, 1e-6f) << c.name << "(" << c.k << ")";
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    const Curve curves[] = {Easing::Quad::In,      Easing::Quad::Out,    Easing::Quad::InOut,
                            Easing::Cubic::In,     Easing::Cubic::Out,   Easing::Cubic::InOut,
                            Easing::Sin::In,       Easing::Sin::Out,     Easing::Sin::InOut,
                            Easing::Circular::Out, Easing::Elastic::Out, Easing::Bounce::Out};
    for (Curve curve : curves) {
        EXPECT_NEAR(curve(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(curve(1.0f), 1.0f, 1e-6f);
    }
}

TEST(Easing, ElasticEndsAreExact) {
    // EXPECT_EQ allows no rounding, so an Elastic.Out that only came within 1e-6 of its ends would
    // pass the test above and fail here.
    EXPECT_EQ(Easing::Elastic::Out(0.0f), 0.0f);
    EXPECT_EQ(Easing::Elastic::Out(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::Bounce::Out(1.0f), 1.0f);
}

}  // namespace
