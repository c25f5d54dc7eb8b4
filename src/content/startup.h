#pragma once

#include "platform/behaviour.h"

/// The one-time start-up of the run, before the first frame of the first scene: creates
/// the racket records, loads every record, applies the selected racket and the player's
/// settings (volumes, fullscreen) and loads the music scene additively. Later scenes (and a second
/// call) do nothing. The main menu's first start will take this over.
class Startup final : public platform::Behaviour {
public:
    /// True once the start-up ran in this process.
    static inline bool done = false;

    /// In awake, so objects made later in the same scene (the match's controller, which
    /// hands the selected racket to the player) already see the loaded records.
    void awake() override;
    /// Runs the start-up now unless it already ran (needs a live Global_settings).
    static void run_once();
};
