/*
 * Stateless scalar, vector and rotation helpers that give degenerate input, such as zero-length
 * vectors or equal endpoints, a defined result. Angles are degrees at the interface and become
 * radians only around the trigonometric calls. The Euler conversions share one rotation order, so
 * a change to one must be matched in the other.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::math {

float angle(glm::vec2 from, glm::vec2 to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // The threshold applies to the product of both lengths and also prevents a division by zero.
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * rad2deg;
}

float signed_angle(glm::vec2 from, glm::vec2 to) {
    // From (1, 0) to (0, -1) the cross is -1, giving -90; opposite vectors have cross 0 and give
    // +180.
    return angle(from, to) * sign(cross(from, to));
}

glm::vec2 normalized(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

glm::vec3 normalized(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

glm::vec2 reflect(glm::vec2 direction, glm::vec2 normal) {
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}

float sign(float value) {
    return value < 0.0f ? -1.0f : 1.0f;
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
glm::vec2 lerp(glm::vec2 a, glm::vec2 b, float t) {
    return a + (b - a) * clamp01(t);
}
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
glm::vec4 lerp(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerp_unclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverse_lerp(float a, float b, float value) {
    // Avoids 0/0. A descending range works too: a = 10, b = 0, value = 7.5 gives 0.25.
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

glm::vec2 clamp_magnitude(glm::vec2 v, float max_length) {
    const float squared = glm::dot(v, v);
    if (squared > max_length * max_length) return v / std::sqrt(squared) * max_length;
    return v;
}

float move_towards(float current, float target, float max_delta) {
    // Testing the remaining distance first makes the last step land exactly on target: 3 towards
    // 10 by 2 gives 5, 7, 9, 10.
    if (std::abs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

glm::vec2 move_towards(glm::vec2 current, glm::vec2 target, float max_delta) {
    const glm::vec2 to_target = target - current;
    const float distance = glm::length(to_target);
    // The zero test matters when max_delta is negative: the first test then fails even at the
    // target, and the division below would be by zero.
    if (distance <= max_delta || distance == 0.0f) return target;
    return current + to_target / distance * max_delta;
}

bool approximately(float a, float b) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    // The absolute term lets 0 equal 0, since the strict comparison against a purely relative
    // tolerance of 0 would fail.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), smallest * 8.0f);
}

float round_half_even(float value) {
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction < 0.5f) return floor;
    if (fraction > 0.5f) return floor + 1.0f;
    // Only exact halves get here. For -2.5 the floor is -3, which is odd, so the result is -2; for
    // 2.5 the floor 2 is even and stays.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int round_to_int(float value) {
    return static_cast<int>(round_half_even(value));
}

float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

glm::quat z_rotation(float degrees) {
    return glm::angleAxis(degrees * deg2rad, glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::quat look_rotation_up(glm::vec2 direction) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Up (0, 1) turned counter-clockwise by theta is (-sin theta, cos theta).
    return z_rotation(std::atan2(-direction.x, direction.y) * rad2deg);
}

glm::vec2 rotate(glm::vec2 v, float degrees) {
    const float radians = degrees * deg2rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float direction_angle(glm::vec2 v) {
    return std::atan2(v.y, v.x) * rad2deg;
}

glm::vec2 direction_from_angle(float degrees) {
    return {std::cos(degrees * deg2rad), std::sin(degrees * deg2rad)};
}

float delta_angle(float current, float target) {
    // fmod keeps the sign of the difference, so both ends need folding: 350 to 10 gives -340, then
    // +20. Exactly -180 becomes +180.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return delta;
}

namespace {

float wrap_360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must wrap to 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace

glm::vec3 euler_angles(const glm::quat& q) {
    // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(q);
    // In this rotation order the element equals -sin x; the clamp keeps rounding from taking asin
    // out of its domain.
    const float sin_x = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sin_x);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sin_x) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, cos x vanishes and y and z turn about the same axis, so z
        // stays 0 and y takes the whole turn: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap_360(x * rad2deg), wrap_360(y * rad2deg), wrap_360(z * rad2deg)};
}

glm::quat from_euler(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * deg2rad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(degrees.y * deg2rad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(degrees.z * deg2rad, glm::vec3(0.0f, 0.0f, 1.0f));
    // The rightmost factor applies first, so z turns before x and y.
    return qy * qx * qz;
}

}  // namespace platform::math
