#pragma once

#include <glm/vec3.hpp>

#include "core/pool.h"
#include "platform/behaviour.h"

class Flip_book;

/// A dust puff left on the floor by the running player: a one-shot flip-book that goes back
/// to `pool` once it has played.
class Floor_trail final : public platform::Behaviour {
public:
    /// The puff's flip-book; enabling the object replays it.
    Flip_book* sheet = nullptr;

    /// Every pooled puff of the running scene.
    static inline Pool<Floor_trail> pool;

    /// Takes a puff from `pool` at position, its picture mirrored when flip is set. nullptr
    /// (and nothing shown) when the pool cannot make a copy.
    static Floor_trail* spawn(glm::vec3 position, bool flip);

    /// Returns a pooled puff whose flip-book has finished.
    void late_update() override;
};
