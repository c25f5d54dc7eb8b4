/*
 * Evaluates each easing curve in closed form, without state or clamping, so callers keep k within
 * 0..1. The InOut forms of Quad and Cubic double k and join two half-height pieces at 0.5.
 */
#include "core/easing.h"

#include <cmath>

namespace Easing {

namespace {
constexpr float pi = 3.1415927f;
}

float Quad::In(float k) {
    return k * k;
}

float Quad::Out(float k) {
    return k * (2.0f - k);
}

float Quad::InOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * k * k;
    // Second half, a downward parabola: k = 0.75 doubles to 1.5 and gives 0.875.
    return -0.5f * ((k - 1.0f) * (k - 3.0f) - 1.0f);
}

float Cubic::In(float k) {
    return k * k * k;
}

float Cubic::Out(float k) {
    k -= 1.0f;
    return k * k * k + 1.0f;
}

float Cubic::InOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * k * k * k;
    k -= 2.0f;
    return 0.5f * (k * k * k + 2.0f);
}

float Sin::In(float k) {
    return 1.0f - std::cos(k * pi / 2.0f);
}

float Sin::Out(float k) {
    return std::sin(k * pi / 2.0f);
}

float Sin::InOut(float k) {
    return 0.5f * (1.0f - std::cos(pi * k));
}

float Circular::Out(float k) {
    k -= 1.0f;
    return std::sqrt(1.0f - k * k);
}

float Elastic::Out(float k) {
    if (k == 0.0f) return 0.0f;
    // Without this exit the decaying sine would end near 1.001.
    if (k == 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * k) * std::sin((k - 0.1f) * (2.0f * pi) / 0.4f) + 1.0f;
}

float Bounce::Out(float k) {
    constexpr float c = 7.5625f;
    if (k < 0.36363637f) return c * k * k;
    // Each later piece is the same parabola centred on its hop's lowest value; here 0.75 at k =
    // 0.545, back to 1 at both ends.
    if (k < 0.72727275f) {
        k -= 0.54545456f;
        return c * k * k + 0.75f;
    }
    if (k < 0.90909094f) {
        k -= 0.8181818f;
        return c * k * k + 0.9375f;
    }
    k -= 0.95454544f;
    return c * k * k + 0.984375f;
}

}  // namespace Easing
