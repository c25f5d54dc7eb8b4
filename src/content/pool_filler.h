#pragma once

#include "core/pool.h"
#include "platform/behaviour.h"
#include "platform/prefab.h"

class Ball_hit;
class Ball_sound;
class Floor_trail;
class Hit_effect;
class Minus_half;
class Plus_one;
class Racket_sound;

/// Fills the scene's effect pools when the scene starts and releases them when the scene
/// goes: the pools are static, so without that they would keep the dead scene's objects.
class Pool_filler final : public platform::Behaviour {
public:
    /// The ball's bounce sound copied into Ball_sound::pool (2 to start with).
    platform::Prefab<Ball_sound> ball_sound;
    /// The racket's hit sound copied into Racket_sound::pool (2); each copy loads the
    /// selected racket's clip when it wakes.
    platform::Prefab<Racket_sound> racket_sound;
    /// The floor puff copied into Floor_trail::pool (2 to start with).
    platform::Prefab<Floor_trail> floor_trail;
    /// The hit burst copied into Hit_effect::pool (2 to start with).
    platform::Prefab<Hit_effect> hit_effect;
    /// The ball's burst at ghosts copied into Ball_hit::pool (3).
    platform::Prefab<Ball_hit> ball_hit;
    /// The score and hurt labels copied into Plus_one::pool (5) and Minus_half::pool (2).
    platform::Prefab<Plus_one> plus_one;
    platform::Prefab<Minus_half> minus_half;

    /// Copies made up front; a pool that runs out makes more as they are asked for.
    static constexpr int floor_trail_count = 2;
    static constexpr int hit_effect_count = 2;
    static constexpr int plus_one_count = 5;
    static constexpr int minus_half_count = 2;

    /// Clears and fills every effect pool, copies built in this object's scene.
    void awake() override;
    /// Releases every effect pool (Pool::release).
    void on_destroy() override;

    /// Clears pool, then fills it with count copies of prefab built in scene. A pool without
    /// a prefab is only cleared (it then hands out nothing).
    template <class T>
    static void refill(Pool<T>& pool, const platform::Prefab<T>& prefab, int count,
                       platform::Scene& scene) {
        pool.clear();
        pool.fill(prefab, count, &scene);
    }
};
