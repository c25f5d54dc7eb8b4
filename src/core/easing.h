#pragma once

/// Easing curves: each maps a progress k in 0..1 to an eased value (0 at k = 0, 1 at k = 1).
/// Kept together in one pair of files: they are a family of one-line functions.
namespace Easing {

struct Quad final {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
};

struct Cubic final {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
};

struct Sin final {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
};

struct Circular final {
    static float Out(float k);
};

struct Elastic final {
    /// Overshoots and settles; exactly 0 at k = 0 and exactly 1 at k = 1.
    static float Out(float k);
};

struct Bounce final {
    /// Falls to 1 and bounces three times, each hop a quarter of the one before.
    static float Out(float k);
};

}  // namespace Easing
