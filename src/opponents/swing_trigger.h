#pragma once

#include "platform/behaviour.h"

class Chef;

/// The chef's reach zone: whatever reaches it (the layers let only the player's figure do
/// so) turns the big ghost toward it and starts a knife swing.
class Swing_trigger final : public platform::Behaviour {
public:
    /// The chef whose zone this is (scene).
    Chef* cheff = nullptr;

    /// Turns the chef's figure toward other, then starts the swing.
    void on_trigger_enter(platform::Collider& other) override;
    /// The same while the contact lasts.
    void on_trigger_stay(platform::Collider& other) override;

private:
    void reach(platform::Collider& other);
};
