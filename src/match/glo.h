#pragma once

#include "progression/costume_data.h"

/// The match controller. For now only its static state, which carries the menu's choices
/// into the match and lives across scene loads.
class Glo final {
public:
    /// 0 easy, 1 normal, 2 hard; set by the menu before the "game" scene loads.
    static int difficulty_index;
    /// The next match is the first, guided one; cleared when a match is left.
    static bool is_tutorial;
    /// The racket in use.
    static Costume_data costume_data;
    /// Points per round.
    static constexpr int round_score = 25;
};
