#pragma once

#include "progression/match_choice.h"
#include "core/pool.h"
#include "platform/behaviour.h"

namespace platform {
class Audio_source;
}

/// The selected racket's own hit sound. A copy plays as soon as it is enabled, so taking one
/// from `pool` sounds it; it returns itself when silent. Build the copy with its audio source
/// added before this behaviour: the source must be live when this one wakes and plays it.
class Racket_sound final : public platform::Behaviour {
public:
    platform::Audio_source* source = nullptr;

    /// Every pooled copy of the running scene (the scene's pool filler fills it with 2).
    static inline Pool<Racket_sound> pool;
    static constexpr int start_count = 2;

    /// The source takes the clip of the racket in use (Match_choice::racket_in_use) and loads its
    /// data. Without a racket or clip the source keeps its clip. Every copy runs it when it wakes.
    void load();

    void awake() override;
    /// Plays the source from the start.
    void on_enable() override;

    /// Returns the copy to its pool once its sound has played out.
    void late_update() override;
};
