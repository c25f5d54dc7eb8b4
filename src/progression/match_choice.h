#pragma once

#include "progression/racket_in_use.h"

/// The three difficulties: the indices of every per-difficulty table and record.
struct Difficulty {
    enum : int { easy = 0, normal = 1, hard = 2, count = 3 };
};

/// What the next match is to be: chosen in the menu and the closet, read when the match
/// scene is built and set up. Lives across scene loads.
struct Match_choice {
    /// 0 easy, 1 normal, 2 hard; set by the menu before the match scene loads.
    static inline int difficulty_index = 0;
    /// The next match is the first, guided one; cleared when a match is left.
    static inline bool is_tutorial = false;
    /// The racket in use.
    static inline Racket_in_use racket_in_use{};
};
