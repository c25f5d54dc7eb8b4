/*
 * Computes stateless curve values from plain floats, except that spring() updates its caller's
 * value and velocity in place. The clamped remaps share clamp_between(), and pure_bounce() reuses
 * the easing bounce.
 */
#include "core/curves.h"

#include <algorithm>
#include <cmath>

#include "core/easing.h"
#include "platform/math.h"

namespace {

constexpr float tau = 6.2831855f;

float clamp_between(float value, float bound1, float bound2) {
    // std::clamp requires ordered bounds, so sorting them lets a remap run downwards, such as onto
    // 1..0.
    return std::clamp(value, std::min(bound1, bound2), std::max(bound1, bound2));
}

}  // namespace

namespace Curves {

float remap_clamp(float value, float min_from, float max_from, float min_to, float max_to,
                  bool clamp) {
    // min_from and max_from must differ, as their difference is the divisor.
    const float r = min_to + (value - min_from) / (max_from - min_from) * (max_to - min_to);
    return clamp ? clamp_between(r, min_to, max_to) : r;
}

float remap_from_01(float value, float min_to, float max_to, bool clamp) {
    const float r = min_to + (max_to - min_to) * value;
    return clamp ? clamp_between(r, min_to, max_to) : r;
}

float remap_to_01(float value, float min_from, float max_from, bool clamp) {
    const float r = (value - min_from) / (max_from - min_from);
    return clamp ? platform::math::clamp01(r) : r;
}

float turns_to_radians(float t) {
    return t * tau;
}

float sine_wave(float t) {
    return std::sin(t * tau);
}

float cosine_wave(float t) {
    return std::cos(t * tau);
}

float pingpong_010(float t) {
    return 1.0f - std::abs(t - 0.5f) * 2.0f;
}

float pure_bounce(float t) {
    constexpr float first_fall_end = 0.36363637f;
    // Skips the fall, then flips the curve: t = 2/7 gives u = 0.545, where Bounce::Out is 0.75, so
    // the result is 0.25.
    const float u = std::clamp(first_fall_end + t * 0.6363636f, first_fall_end, 1.0f);
    return 1.0f - Easing::Bounce::Out(u);
}

void spring(float& value, float& velocity, float target_value, float damping, float frequency,
            float timestep) {
    const float f = 1.0f + 2.0f * timestep * damping * frequency;
    const float h_omega2 = timestep * frequency * frequency;
    const float h2_omega2 = timestep * timestep * frequency * frequency;
    const float d = 1.0f / (f + h2_omega2);
    // Both results need the old value and velocity, hence the temporaries. From rest at 0 with
    // target 1, damping 1, frequency 10 and timestep 0.1, d = 0.25, giving x = 0.25 and v = 2.5.
    const float x = d * (f * value + timestep * velocity + h2_omega2 * target_value);
    const float v = d * (velocity + h_omega2 * (target_value - value));
    value = x;
    velocity = v;
}

}  // namespace Curves
