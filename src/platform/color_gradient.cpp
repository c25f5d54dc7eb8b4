/*
 * Keeps a few colour keys in a fixed array and blends between the two around a given time, holding
 * the end colours outside their range.
 */
#include "platform/color_gradient.h"

#include <cassert>

namespace platform {

Color_gradient::Color_gradient(glm::vec4 constant) {
    keys_[0] = {0.0f, constant};
    count_ = 1;
}

Color_gradient::Color_gradient(std::initializer_list<Key> keys) {
    assert(keys.size() > 0 && keys.size() <= max_keys && "a gradient holds 1 to 8 keys");
    for (const Key& key : keys) {
        if (count_ == max_keys) break;
        keys_[static_cast<std::size_t>(count_++)] = key;
    }
    // An empty list becomes one white key, because evaluate() reads keys_[0] and keys_[count_ - 1]
    // without checking the count.
    if (count_ == 0) keys_[static_cast<std::size_t>(count_++)] = {0.0f, glm::vec4(1.0f)};
}

Color_gradient Color_gradient::linear(glm::vec4 start, glm::vec4 end) {
    return Color_gradient{{0.0f, start}, {1.0f, end}};
}

glm::vec4 Color_gradient::evaluate(float t) const {
    if (t <= keys_[0].time) return keys_[0].color;
    for (int i = 1; i < count_; ++i) {
        const Key& b = keys_[static_cast<std::size_t>(i)];
        if (t <= b.time) {
            const Key& a = keys_[static_cast<std::size_t>(i - 1)];
            const float span = b.time - a.time;
            if (span <= 0.0f) return b.color;
            // With keys at 0.2 and 0.6, t = 0.3 lies a quarter of the way from a to b.
            return a.color + (b.color - a.color) * ((t - a.time) / span);
        }
    }
    return keys_[static_cast<std::size_t>(count_ - 1)].color;
}

}  // namespace platform
