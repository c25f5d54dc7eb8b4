/*
 * Folds bytes into a running 64-bit state, eight at a time, and mixes in the total byte count only
 * when the value is asked for, so more can be added afterwards.
 */
#include "platform/content_hash.h"

#include <cstring>

namespace platform {

namespace {

constexpr std::uint64_t multiplier = 0x9fb21c651e98df25ull;

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    return x;
}

}  // namespace

Content_hash& Content_hash::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t state = state_;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        state = (state ^ word) * multiplier;
        state ^= state >> 29;
    }
    // The one to seven bytes left are zero-padded. On a little-endian machine they stay below the
    // top byte, which holds their count.
    if (i < size) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        state = (state ^ word ^ (static_cast<std::uint64_t>(size - i) << 56)) * multiplier;
        state ^= state >> 29;
    }
    state_ = state;
    length_ += size;
    return *this;
}

std::uint64_t Content_hash::value() const {
    return mix(state_ ^ (length_ * multiplier));
}

}  // namespace platform
