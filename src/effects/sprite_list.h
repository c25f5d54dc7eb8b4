#pragma once

#include <vector>

namespace platform {
struct Sprite;
}

/// The pictures of one looping animation of a figure, in playing order. Sprites are
/// borrowed from the atlas, which outlives every scene.
struct Sprite_list {
    std::vector<const platform::Sprite*> animation;
};
