#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace platform {

/// The one shared pseudo-random generator (xorshift128). Its state can be saved and
/// restored, so a run with the same seed draws the same numbers.
class Random final {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    /// Seeds the generator; every seed (0 included) gives a valid, distinct state.
    static void init_state(std::uint32_t seed);
    static State state();
    static void set_state(const State& state);

    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Uniform float in [a, b], both ends included (a > b is allowed).
    static float range(float a, float b);
    /// Uniform integer in [a, b), b excluded; a when b <= a.
    static int range(int a, int b);
    /// Uniform point inside the unit circle.
    static glm::vec2 inside_unit_circle();
    /// The next raw 32-bit draw.
    static std::uint32_t next();

private:
    static State state_;
};

}  // namespace platform
