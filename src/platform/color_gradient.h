#pragma once

#include <array>
#include <initializer_list>

#include <glm/vec4.hpp>

namespace platform {

/// A colour (RGBA, 0..1) over normalised time 0..1, linear between up to max_keys keys.
/// Fixed storage, so evaluating and copying never allocate.
class Color_gradient final {
public:
    struct Key {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };
    static constexpr int max_keys = 8;

    /// The same colour at every time (opaque white by default).
    Color_gradient(glm::vec4 constant = glm::vec4(1.0f));  // NOLINT: a colour is a gradient
    /// Keys in increasing time; keys beyond max_keys are dropped (assert).
    Color_gradient(std::initializer_list<Key> keys);

    /// Linear from start at 0 to end at 1.
    static Color_gradient linear(glm::vec4 start, glm::vec4 end);

    /// The colour at t; before the first key the first colour, after the last the last.
    glm::vec4 evaluate(float t) const;

private:
    std::array<Key, max_keys> keys_{};
    int count_ = 0;
};

}  // namespace platform
