#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Small vector and scalar helpers with the exact semantics the game relies on.
/// Angles are degrees, positive counter-clockwise.
namespace platform::math {

inline constexpr float pi = 3.1415927f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;

/// Unsigned angle between two 2D vectors in 0..180; 0 when either is (nearly) zero.
float angle(glm::vec2 from, glm::vec2 to);
/// angle() times the sign of the cross product, where a cross of 0 counts as +1.
float signed_angle(glm::vec2 from, glm::vec2 to);
/// Unit vector along v, or zero when v is shorter than 1e-5.
glm::vec2 normalized(glm::vec2 v);
glm::vec3 normalized(glm::vec3 v);
/// d - 2 (d . n) n; n is expected to be of unit length.
glm::vec2 reflect(glm::vec2 direction, glm::vec2 normal);
/// -1 for negative values, +1 otherwise (zero included).
float sign(float value);
float clamp01(float value);
/// Linear interpolation with t clamped to 0..1.
float lerp(float a, float b, float t);
glm::vec2 lerp(glm::vec2 a, glm::vec2 b, float t);
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec4 lerp(glm::vec4 a, glm::vec4 b, float t);
float lerp_unclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float inverse_lerp(float a, float b, float value);
/// v shortened to max_length when it is longer; otherwise v itself.
glm::vec2 clamp_magnitude(glm::vec2 v, float max_length);
/// Moves current toward target by at most max_delta, never beyond it.
float move_towards(float current, float target, float max_delta);
glm::vec2 move_towards(glm::vec2 current, glm::vec2 target, float max_delta);
/// Relative-epsilon comparison: |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest float).
bool approximately(float a, float b);
/// Nearest integer, halves rounded to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int round_to_int(float value);
float round_half_even(float value);
/// 2D cross product (z of the 3D cross).
float cross(glm::vec2 a, glm::vec2 b);
/// Rotation about z (degrees, counter-clockwise).
glm::quat z_rotation(float degrees);
/// The rotation about z that turns the up axis (0, 1, 0) onto direction; identity for zero.
glm::quat look_rotation_up(glm::vec2 direction);
/// Rotates a 2D vector counter-clockwise by degrees.
glm::vec2 rotate(glm::vec2 v, float degrees);
/// Angle of v from the x axis in degrees, in (-180, 180].
float direction_angle(glm::vec2 v);
/// Unit vector at the given angle from the x axis.
glm::vec2 direction_from_angle(float degrees);
/// Shortest difference between two angles in degrees, in (-180, 180].
float delta_angle(float current, float target);
/// Euler angles (degrees, each in 0..360) of a rotation applied as z, then x, then y.
glm::vec3 euler_angles(const glm::quat& q);
/// The rotation with the given euler angles (degrees), applied as z, then x, then y.
glm::quat from_euler(glm::vec3 degrees);

}  // namespace platform::math
