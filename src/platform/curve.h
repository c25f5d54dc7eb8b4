#pragma once

#include <array>
#include <initializer_list>

namespace platform {

/// A value over normalised time 0..1, piecewise linear between up to max_keys keys.
/// Fixed storage, so evaluating and copying never allocate.
class Curve final {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    static constexpr int max_keys = 8;

    /// The same value at every time.
    Curve(float constant = 1.0f);  // NOLINT(google-explicit-constructor): a number is a curve
    /// Keys in increasing time; keys beyond max_keys are dropped (assert).
    Curve(std::initializer_list<Key> keys);

    /// Linear from start at 0 to end at 1.
    static Curve linear(float start, float end);

    /// The value at t; before the first key the first value, after the last the last.
    float evaluate(float t) const;
    int key_count() const { return count_; }

private:
    std::array<Key, max_keys> keys_{};
    int count_ = 0;
};

}  // namespace platform
