#pragma once

#include <array>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/transform.h"

/// The match's tuning, as the [match] table of assets/tuning.toml gives it: read by the
/// match controller and by every object it drives (ball, player, ghosts, chef, input).
/// The match holds one copy (Match::tuning), set by the scene builder before it wakes.
struct Match_tuning {
    /// Tuning of one difficulty.
    struct Difficulty {
        /// Rounds at whose start the ball reserve shrinks by two balls; a round may repeat.
        std::vector<int> balls_change_rounds;
        /// Nasty-ghost probability in round 1 and from round 3 on.
        float nasty_prob_start = 0.0f;
        float nasty_prob_end = 0.0f;
        /// Probability of a normal rather than an easy ghost, in round 1 and from round 3 on.
        float blue_lazy_start = 0.0f;
        float blue_lazy_end = 0.0f;
        /// Most nasty ghosts alive at once.
        int max_nasty = 0;
        /// Spawn count below which only normal or easy ghosts come.
        int start_lazy = 0;
    };

    /// Size of the floor area ghosts are placed in (centred on the origin).
    float field_width = 10.6f;
    float field_height = 12.4f;
    /// That area: field_width × field_height around the origin.
    platform::Rect field() const {
        return {-field_width * 0.5f, -field_height * 0.5f, field_width, field_height};
    }
    int freeze_frames = 3;
    int spawner_time = 45;
    float ramp_value = 0.3f;
    float power_up_ramp_value = 0.5f;
    /// Exactly four: no strike, then one to three strikes.
    std::vector<glm::vec4> ball_colors;
    float camera_follow_factor = 0.3f;
    float camera_lerp = 8.0f;
    float screen_shake_value = 0.25f;
    float stick_radius_inch = 0.17f;
    float stick_head_size = 0.25f;
    float stick_dead_zone = 0.2f;
    int ball_bounce_timer = 20;
    float ball_floating_height = 0.15f;
    int ball_floating_time = 40;
    float max_honing_angle = 35.0f;
    float honing_radius = 4.0f;
    float max_honing_speed = 3.0f;
    float swing_angle = 70.0f;
    float swing_tilt_angle = 20.0f;
    int racket_cooldown = 12;
    float max_speed = 7.0f;
    int acceleration_time = 6;
    float jump_length = 0.8f;
    float jump_squash = 0.7f;
    float bounce_back_squash = 0.8f;
    int float_animation_frames = 4;
    int invincible_time = 60;
    float invincible_blink_alpha = 0.3f;
    int min_direction_change = 30;
    int max_direction_change = 90;
    int float_time = 45;
    float float_height = 0.08f;
    float ghost_sensor_radius = 0.8f;
    float ghost_lazyness = 0.25f;
    float lazyness_start_seconds = 3.0f;
    float ghost_spawn_angle = 15.0f;
    float transparent_alpha = 0.5f;
    float knife_reach_angle = 110.0f;
    /// Keyframe times of the match's sequences, each at least as long as its callbacks
    /// need (4, 1, 4, 1, 3 and 5 segments).
    std::vector<int> appear_keyframes;
    std::vector<int> start_keyframes;
    std::vector<int> end_round_keyframes;
    std::vector<int> game_over_keyframes;
    std::vector<int> highscore_keyframes;
    std::vector<int> pause_countdown_keyframes;
    /// Easy, normal, hard.
    std::array<Difficulty, 3> difficulties{};
};
