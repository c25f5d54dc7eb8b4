/*
 * Computes numeric curves, angles and small object changes from its arguments alone, writing
 * results back through the references it is given. The freeze pair is different: start_freeze only
 * leaves a request in Freeze_data, and a later update_freeze turns it into a change of the global
 * time scale and of the frozen flag on Timers::instance. The duplicate report is a chain in which
 * report_duplicate prints the text of singleton_warning, which takes the type's name from
 * class_name.
 */
#include "core/helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

#include "core/easing.h"
#include "core/freeze_data.h"
#include "core/timers.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace {

constexpr float tau = 6.2831855f;

// std::clamp is undefined when its low bound exceeds the high one, so the bounds are sorted first;
// this lets callers map onto descending ranges.
float clamp_between(float value, float bound1, float bound2) {
    return std::clamp(value, std::min(bound1, bound2), std::max(bound1, bound2));
}

}  // namespace

float Helper::remap_clamp(float value, float min_from, float max_from, float min_to, float max_to,
                          bool clamp) {
    const float r = min_to + (value - min_from) / (max_from - min_from) * (max_to - min_to);
    return clamp ? clamp_between(r, min_to, max_to) : r;
}

float Helper::remap_from_01(float value, float min_to, float max_to, bool clamp) {
    const float r = min_to + (max_to - min_to) * value;
    return clamp ? clamp_between(r, min_to, max_to) : r;
}

float Helper::remap_to_01(float value, float min_from, float max_from, bool clamp) {
    const float r = (value - min_from) / (max_from - min_from);
    return clamp ? platform::math::clamp01(r) : r;
}

float Helper::rad_loop(float t) {
    return t * tau;
}

float Helper::sinus_loop(float t) {
    return std::sin(t * tau);
}

float Helper::cosinus_loop(float t) {
    return std::cos(t * tau);
}

// Neither periodic nor clamped: outside 0..1 it goes negative, so t = 1.5 gives -1.
float Helper::pingpong_010(float t) {
    return 1.0f - std::abs(t - 0.5f) * 2.0f;
}

float Helper::pure_bounce(float t) {
    constexpr float first_fall_end = 0.36363637f;
    // Maps t = 0..1 onto the part of the curve after the first fall, 4/11 to 1. The clamp also
    // holds t outside 0..1 at the end points.
    const float u = std::clamp(first_fall_end + t * 0.6363636f, first_fall_end, 1.0f);
    return 1.0f - Easing::Bounce::Out(u);
}

// Solves for the end-of-step state, so the divisor f + h2_omega2 grows with the timestep and damps
// large steps. From rest at 0 with target 1 and damping, frequency and timestep all 1: f = 3, d =
// 0.25, and both value and velocity become 0.25.
void Helper::spring(float& value, float& velocity, float target_value, float damping,
                    float frequency, float timestep) {
    const float f = 1.0f + 2.0f * timestep * damping * frequency;
    const float h_omega2 = timestep * frequency * frequency;
    const float h2_omega2 = timestep * timestep * frequency * frequency;
    const float d = 1.0f / (f + h2_omega2);
    const float x = d * (f * value + timestep * velocity + h2_omega2 * target_value);
    const float v = d * (velocity + h_omega2 * (target_value - value));
    // Stored only now because both formulas need the value and velocity from before the step.
    value = x;
    velocity = v;
}

// The two steps cancel out when events occur at the rate start_prob: with 0.2 and factor 1, one
// hit takes away 0.8 and four misses give back 4 × 0.2.
void Helper::pseudo_rng(bool result, float start_prob, float& current_prob, float factor) {
    if (result)
        current_prob -= (1.0f - start_prob) * factor;
    else
        current_prob += start_prob * factor;
}

glm::vec2 Helper::rotate_angle_over_time(glm::vec2 angle, glm::vec2 target, float angle_speed) {
    const float a = platform::math::signed_angle(angle, target);
    // Snapping to target prevents overshoot. angle_speed is the step for one call; no frame time
    // is applied here.
    if (angle_speed > std::abs(a)) return target;
    return platform::math::rotate(angle, platform::math::sign(a) * angle_speed);
}

glm::vec2 Helper::ortho_vector(glm::vec2 vector) {
    // Measured from vector to the right axis, so the sign is reversed: a vector pointing up gives
    // -90 and one pointing down gives +90.
    const float a = platform::math::signed_angle(vector, glm::vec2(1.0f, 0.0f));
    if (std::abs(a) <= 45.0f) return {1.0f, 0.0f};
    if (a > 45.0f && a <= 135.0f) return {0.0f, -1.0f};
    // The comparison is strict, so exactly 135 of either sign goes to a vertical axis: +135 was
    // taken as down above, -135 falls through to up.
    if (std::abs(a) > 135.0f) return {-1.0f, 0.0f};
    return {0.0f, 1.0f};
}

glm::vec3 Helper::point_between_points(glm::vec3 point1, glm::vec3 point2) {
    return point1 + (point2 - point1) * 0.5f;
}

glm::vec3 Helper::vector_between(glm::vec3 vector1, glm::vec3 vector2) {
    return (vector1 - vector2) / 2.0f + vector2;
}

bool Helper::pie_collider_check(const platform::Behaviour& collider, float half_angle,
                                const platform::Behaviour& other) {
    const platform::Transform& from = collider.transform();
    const glm::vec2 offset = glm::vec2(other.transform().position()) - glm::vec2(from.position());
    // The angle is unsigned, so half_angle = 30 accepts 30 degrees to either side, with the edge
    // itself excluded.
    return platform::math::angle(offset, glm::vec2(from.up())) < half_angle;
}

void Helper::object_set_active(const platform::Behaviour& component, bool active) {
    component.game_object().set_active(active);
}

bool Helper::object_is_active(const platform::Behaviour& component) {
    return component.game_object().active_in_hierarchy();
}

void Helper::set_alpha(platform::Sprite_renderer& renderer, float alpha) {
    renderer.color.w = alpha;
}

void Helper::set_alpha_image(platform::Graphic& graphic, float alpha) {
    graphic.color.w = alpha;
}

void Helper::set_value(platform::Sprite_renderer& renderer, float value) {
    renderer.color = glm::vec4(value, value, value, renderer.color.w);
}

void Helper::set_xy(platform::Transform& transform, glm::vec2 position) {
    transform.set_position({position.x, position.y, transform.position().z});
}

void Helper::set_z_angle(platform::Transform& transform, float z) {
    const glm::vec3 angles = transform.local_euler_angles();
    transform.set_local_euler_angles({angles.x, angles.y, z});
}

void Helper::set_sprite_direction(platform::Transform& transform, glm::vec2 direction) {
    transform.set_rotation(platform::math::look_rotation_up(direction));
}

// Overwrites a request still waiting, even a longer one. Zero or less counts as no request.
void Helper::start_freeze(Freeze_data& data, int frames) {
    data.start_frames = frames;
}

void Helper::update_freeze(Freeze_data& data, bool paused) {
    if (paused) {
        // The pause keeps time frozen by itself; a request or a running freeze is dropped.
        data.start_frames = -1;
        data.timer.stop();
        return;
    }
    Timers* clock = Timers::instance;
    // Without a clock nothing is applied and the request stays pending.
    if (!clock) return;
    // Ending the old freeze comes before starting a new one; in the other order, this would
    // unfreeze time that the new freeze had just stopped.
    if (data.timer.elapsed_this_frame()) {
        clock->frozen = false;
        platform::Time::time_scale = 1.0f;
    }
    // A request that is not longer than the rest of the running freeze is kept and compared again
    // on the next call. With 10 frames half elapsed, 5 are left: a request for 5 waits, one for 6
    // starts now.
    if (data.start_frames <= 0) return;
    // A new freeze replaces a running one only when it is longer than what is left of it.
    if (!data.timer.elapsed() &&
        !(data.timer.normalized_time_left() * static_cast<float>(data.timer.frames()) <
          static_cast<float>(data.start_frames)))
        return;
    // The freeze sets the time scale to 0, so a timer running on scaled time would never finish.
    data.timer.unscaled = true;
    data.timer.looping = false;
    data.timer.start(static_cast<int>(data.start_frames));
    clock->frozen = true;
    platform::Time::time_scale = 0.0f;
    data.start_frames = -1;
}

std::string Helper::class_name(const platform::Behaviour& behaviour) {
    // typeid on a reference to a polymorphic object yields its dynamic type, not Behaviour.
    const char* mangled = typeid(behaviour).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name if demangling fails. The string copies the text, so the
    // malloc'd buffer can be freed next; free accepts null.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces (not those inside template arguments).
    std::size_t unqualified = 0;
    int depth = 0;
    // Keeps the position after the last :: outside angle brackets, so a::B<c::D> becomes B<c::D>.
    // Writing i + 1 < size avoids unsigned wrap-around on an empty name.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') unqualified = i + 2;
    }
    return name.substr(unqualified);
}

std::string Helper::singleton_warning(const platform::Behaviour& existing,
                                      const platform::Game_object& newcomer) {
    return "There should be only one instance of the " + class_name(existing) +
           " script - destroying the instance of " + newcomer.name;
}

void Helper::report_duplicate(const platform::Behaviour& existing,
                              const platform::Game_object& newcomer) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", singleton_warning(existing, newcomer).c_str());
#else
    (void)existing;
    (void)newcomer;
#endif
}

// The result points into the caller's characters, so it must not outlive them. For " ab " first is
// 1 and last is 2, giving length 2.
std::string_view Helper::trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
