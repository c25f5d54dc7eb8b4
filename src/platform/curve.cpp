/*
 * Holds one to max_keys keys in a fixed array and interpolates between neighbours. Both
 * constructors leave at least one key, which evaluate relies on when it reads the first unchecked.
 */
#include "platform/curve.h"

#include <cassert>

namespace platform {

Curve::Curve(float constant) {
    keys_[0] = {0.0f, constant};
    count_ = 1;
}

Curve::Curve(std::initializer_list<Key> keys) {
    assert(keys.size() > 0 && keys.size() <= max_keys && "a curve holds 1 to 8 keys");
    for (const Key& key : keys) {
        if (count_ == max_keys) break;
        keys_[static_cast<std::size_t>(count_++)] = key;
    }
    // With asserts compiled out, an empty list becomes the constant 1.
    if (count_ == 0) keys_[static_cast<std::size_t>(count_++)] = {0.0f, 1.0f};
}

Curve Curve::linear(float start, float end) {
    return Curve{{0.0f, start}, {1.0f, end}};
}

float Curve::evaluate(float t) const {
    if (t <= keys_[0].time) return keys_[0].value;
    for (int i = 1; i < count_; ++i) {
        const Key& b = keys_[static_cast<std::size_t>(i)];
        if (t <= b.time) {
            const Key& a = keys_[static_cast<std::size_t>(i - 1)];
            const float span = b.time - a.time;
            if (span <= 0.0f) return b.value;
            // Between keys (0, 2) and (1, 6), t = 0.25 gives 2 + 4 * 0.25 / 1 = 3.
            return a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return keys_[static_cast<std::size_t>(count_ - 1)].value;
}

}  // namespace platform
