#pragma once

#include <cstdint>

/// The physics layers the match's rules tell apart, as the scene builder registered them;
/// -1 for a layer the scene does not have.
struct Match_layers {
    int ball = -1;
    int ghost = -1;
    int ghost_easy = -1;
    int wall = -1;
    /// The ball's reach trigger, the knife's hit area and the desktop swing area.
    int ball_swing = -1;
    int swing_chef = -1;
    int swing_animation = -1;
};
