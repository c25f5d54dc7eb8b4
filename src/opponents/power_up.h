#pragma once

#include <vector>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class Match;
namespace platform {
class Collider;
class Image;
class Sprite_renderer;
}  // namespace platform

class Ball_settings;
class Hit_effect;
class Vanish;

/// The power-up coin, on its own object in the match scene (`Match::power_up`). At most once
/// per round the match controller asks it whether the round gets one; if so the coin is
/// placed on one of the layout's marker tiles with a random ball kind. Whatever reaches its
/// trigger collects it and gives the ball that kind until the round ends or the ball is
/// lost; a UI icon pulses meanwhile. An uncollected coin blinks out after 15 seconds.
///
/// Set-up by a scene builder: power_up_icon (with a Alpha_pulse), second_effect, coin_icon,
/// power_up_sprite (with its Vanish), ball_settings (at least two kinds), and a trigger
/// collider on the coin object.
class Power_up final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    /// Stops the game naming the first part the builder did not give (all of those below).
    void require_parts() const;
    /// Checks the parts (the coin first shows in round 2, after the match's own check).
    void start() override;

    /// The icon of the kind in force; pulses through its Alpha_pulse while shown.
    platform::Image* power_up_icon = nullptr;
    /// Burst at the coin when a body other than the ball collects it.
    Hit_effect* second_effect = nullptr;
    /// The symbol on the coin.
    platform::Sprite_renderer* coin_icon = nullptr;
    /// The coin's sprite with its vanish animation.
    Vanish* power_up_sprite = nullptr;
    /// The ball kinds a power-up can give; at least two.
    std::vector<const Ball_settings*> ball_settings;

    /// Start probability of the pseudo-random ramp.
    static constexpr float rng = 0.45f;
    /// Current probability that a round gets a power-up.
    float current_ramp_value = rng;
    /// The previous check granted a power-up.
    bool last_round_result = false;
    /// Index into ball_settings of the kind offered last; -1 before the first.
    int last_index = -1;
    /// Life of a coin on the floor: 450 frames lying, 49 vanishing.
    Animation_sequence fade_animation;
    /// Set by the match controller once this round's check is scheduled.
    bool started_this_round = false;

    Power_up();

    /// Decides whether round gets a power-up (never in round 1, always in round 2, never in
    /// a round 4 after a round 3 that had one, else by the ramp) and, if so, places the coin.
    void check_activation(int round);
    /// Ends the effect: normal ball settings back, and the icon hides after its pulse.
    void do_reset();

    /// Advances the coin's life.
    void update() override;
    /// Collection by whatever reaches the coin's trigger.
    void on_trigger_enter(platform::Collider& other) override;
};
