/*
 * Draws pseudo-random numbers from one static state that every draw advances, so the order of
 * calls decides the results. Floats scale the low 23 bits of next(), while integer ranges take its
 * remainder.
 */
#include "platform/random.h"

#include <cmath>

namespace platform {

Random::State Random::state_ = {123456789u, 362436069u, 521288629u, 88675123u};

void Random::init_state(std::uint32_t seed) {
    // Knuth's multiplicative spread, as most xorshift seedings do; never all zero.
    state_.s0 = seed;
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

Random::State Random::state() {
    return state_;
}

void Random::set_state(const State& state) {
    state_ = state;
    // From all zeros next() would return 0 forever, so such a state is reseeded.
    if (state_.s0 == 0 && state_.s1 == 0 && state_.s2 == 0 && state_.s3 == 0) init_state(0);
}

std::uint32_t Random::next() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float Random::value() {
    // 23 random bits over 2^23 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(next() & 0x7FFFFFu) / 8388607.0f;
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Subtracts in 64 bits because b - a can overflow int: -2000000000 to 2000000000 spans
    // 4000000000, which still fits unsigned.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + next() % span);
}

glm::vec2 Random::inside_unit_circle() {
    // Area grows with the radius squared; without the root, points would crowd the centre.
    const float radius = std::sqrt(value());
    const float turn = value() * 6.2831855f;
    return {radius * std::cos(turn), radius * std::sin(turn)};
}

}  // namespace platform
