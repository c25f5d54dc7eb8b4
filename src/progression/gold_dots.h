#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace platform {
class Image;
}

/// A row of gold dots: how many gold dots a racket has collected (seven unlock its gold
/// variant).
class Gold_dots final : public platform::Behaviour {
public:
    /// One image per dot, in order; the chest screen needs at least seven.
    std::vector<platform::Image*> gold_dots;

    /// The first count dots take the settings' gold_dot colour, the others empty_dot.
    /// Nothing without live global settings.
    void set_dots(int count);
};
