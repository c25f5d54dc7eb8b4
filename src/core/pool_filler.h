#pragma once

#include "core/pool.h"
#include "platform/behaviour.h"
#include "platform/prefab.h"

class Floor_trail;
class Hit_effect;

/// Fills the scene's effect pools when the scene starts. The pools are static and outlive
/// their scene, so each is cleared first: that drops the objects of an earlier scene.
class Pool_filler final : public platform::Behaviour {
public:
    /// The floor puff copied into Floor_trail::pool (2 to start with).
    platform::Prefab<Floor_trail> floor_trail;
    /// The hit burst copied into Hit_effect::pool (2 to start with).
    platform::Prefab<Hit_effect> hit_effect;

    /// Copies made up front; a pool that runs out makes more as they are asked for.
    static constexpr int floor_trail_count = 2;
    static constexpr int hit_effect_count = 2;

    /// Clears and fills every effect pool, copies built in this object's scene.
    void awake() override;

    /// Clears pool, then fills it with count copies of prefab built in scene. A pool without
    /// a prefab is only cleared (it then hands out nothing).
    template <class T>
    static void refill(Pool<T>& pool, const platform::Prefab<T>& prefab, int count,
                       platform::Scene& scene) {
        pool.clear();
        pool.fill(prefab, count, &scene);
    }
};
