#pragma once

#include "platform/behaviour.h"

class Sound_player;

/// The background music: one Sound_player player, a singleton kept alive across scene
/// loads from its first creation to the end of the process. It obeys the persisted music
/// switch (Records::play_music).
class Music final : public platform::Behaviour {
public:
    /// The live music player, or nullptr.
    static Music* instance;

    /// The player of the music track; when unset at awake, the one on this object.
    Sound_player* audio = nullptr;

    /// Takes the singleton (a second Music destroys its own object) and keeps its object
    /// across scene loads.
    void awake() override;
    void on_destroy() override;

    /// Music switched off (play_music <= 0): stops the music at once. Switched on: full
    /// volume and a fresh start with a new random pitch.
    void update_music();
};
