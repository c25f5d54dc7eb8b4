#pragma once

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class Sound_player;

namespace platform {
class Sprite_renderer;
}

/// The look of a held racket (the player's racket and the chef's knife): which side it is
/// held on, its holding angle, and the 3-frame turn-over that mirrors it between swings.
/// Runs its own turn-over each frame.
class Racket final : public platform::Behaviour {
public:
    /// The racket sprite; its local z angle and x scale are animated (scene).
    platform::Sprite_renderer* racket = nullptr;
    /// Which side the racket is held on, ±1.
    int racket_sign = -1;
    /// The holding angle, read once from the sprite's scene z angle (0..360).
    float hold_angle = 0.0f;
    /// Turns the racket over (x scale s → −s) in 3 frames.
    Animation_sequence flip_animation;
    /// The x scale, rounded, when the turn-over started.
    int start_animation_value = 1;
    /// Played when a turn-over starts; when unset at awake, the one on this object.
    Sound_player* sound = nullptr;

    /// Builds the turn-over and takes the holding angle from the sprite.
    void awake() override;
    /// Advances the turn-over.
    void update() override;

    /// Finishes a running turn-over at once, then holds the racket on the other side.
    void flip_racket();
    /// Sprite local scale (sign, 1, 1).
    void set_flip(float sign);
    /// Mirrors the sprite horizontally (x scale → −rounded x scale).
    void flip_x();
    /// Holding angle on the current side, and x scale racket_sign.
    void reset();
    /// Sprite local z angle racket_sign × angle.
    void change_angle(float angle);
};
