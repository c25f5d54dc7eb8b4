#pragma once

/// The pseudo-random probability ramp: a chance that falls after each event and rises after
/// each miss, so streaks of either are rare.
namespace Chance {

/// After an event (result) current_chance drops by (1 − start_chance) × factor, after a
/// non-event it rises by start_chance × factor. No bounds are applied.
inline void step_ramp(bool result, float start_chance, float& current_chance, float factor) {
    if (result)
        current_chance -= (1.0f - start_chance) * factor;
    else
        current_chance += start_chance * factor;
}

}  // namespace Chance
