#pragma once

// The match's static state outlives an engine: pools keep the recipes and copies of the
// engine that filled them, the racket_in_use points into that run's racket catalogue. A test that
// builds the real game scene starts and ends with forget_match_statics(), so the tests around
// it (and the next engine) start afresh.

#include "ball/ball_hit.h"
#include "ball/ball_sound.h"
#include "ball/racket_sound.h"
#include "content/startup.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "frontend/menu.h"
#include "progression/match_choice.h"
#include "effects/minus_half.h"
#include "effects/plus_one.h"
#include "opponents/ghost.h"
#include "match/autoplay.h"
#include "progression/records.h"

namespace test {

/// Every static of the match and the menu back to its start-of-run value.
inline void forget_match_statics() {
    Menu::instance = nullptr;
    Menu::first = true;
    Match_choice::difficulty_index = 0;
    Match_choice::is_tutorial = false;
    Match_choice::racket_in_use = Racket_in_use{};
    Autoplay::switched_on = false;
    Startup::done = false;
    Ghost::ghost_pools.clear();
    Plus_one::pool = Pool<Plus_one>{};
    Minus_half::pool = Pool<Minus_half>{};
    Floor_trail::pool = Pool<Floor_trail>{};
    Hit_effect::pool = Pool<Hit_effect>{};
    Ball_hit::pool = Pool<Ball_hit>{};
    Ball_sound::pool = Pool<Ball_sound>{};
    Racket_sound::pool = Pool<Racket_sound>{};
    Records::reset_for_tests();
}

}  // namespace test
