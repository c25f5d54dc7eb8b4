#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "match/match.h"
#include "progression/racket_item.h"

namespace platform {
class Audio_system;
class Sprite_atlas;
}  // namespace platform

/// The game's tuning as written in assets/tuning.toml: the values an editor would hold in
/// scenes and tuning assets. Every key is required; read_tuning names the first one that
/// is missing or of the wrong type. To add a table, give it a member here and a reader in
/// tuning.cpp that read_tuning calls (see read_rackets and read_colors there).
struct Tuning {
    /// One racket as the file describes it, before its names are looked up.
    struct Racket {
        int id = 0;
        /// Sprite names (assets/sprites.toml) of the plain and the gold picture.
        std::string sprite;
        std::string golden;
        float hands_width = 0.0f;
        /// Clip name of the hit sound (made by make_sounds).
        std::string sound;
    };

    /// The match controller's table ([match]): the values Match holds for the match.
    struct Match_tuning {
        /// Size of the floor area ghosts are placed in (centred on the origin).
        float field_width = 10.6f;
        float field_height = 12.4f;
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
        int acc_time = 6;
        float jump_length = 0.8f;
        float jump_squash = 0.7f;
        float bounce_back_squash = 0.8f;
        int float_animation_frames = 4;
        int invincible_time = 60;
        float invinc_blink_alpha = 0.3f;
        int min_direction_change = 30;
        int max_direction_change = 90;
        int float_time = 45;
        float float_height = 0.08f;
        float ghost_sensor_radius = 0.8f;
        float ghost_lazyness = 0.25f;
        float lazyness_start_seconds = 3.0f;
        float ghost_spawn_angle = 15.0f;
        float transp_alpha = 0.5f;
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
        std::array<Match::Difficulty, 3> difficulties{};
    };

    /// The catalogue in display order: at least one racket, ids unique and not negative.
    std::vector<Racket> rackets;
    /// The shared colours of Global_settings.
    glm::vec4 gold_dot{1.0f};
    glm::vec4 empty_dot{1.0f};
    glm::vec4 racket_locked_color{1.0f};
    Match_tuning match;
};

/// Copies the match table into a match controller: its tuning, its difficulties and the
/// keyframe times of its five sequences (the pause window's countdown is set separately).
void apply_match_tuning(const Tuning::Match_tuning& tuning, Match& match);

/// Reads the tuning file at path into tuning. On the first problem returns false with one
/// line naming the file, the key and the expected type, e.g.
/// "assets/tuning.toml: key 'rackets[2].hands_width': expected a number".
bool read_tuning(const std::string& path, Tuning& tuning, std::string& error);

/// Builds the racket catalogue from the tuning, looking the pictures up in atlas and the
/// sounds in audio. An unknown name gives false with a line naming file (path) and key.
bool make_rackets(const Tuning& tuning, const platform::Sprite_atlas& atlas,
                  const platform::Audio_system& audio, const std::string& path,
                  std::deque<Racket_item>& rackets, std::string& error);

/// Reads assets/tuning.toml and builds the racket catalogue: call once at start-up, after
/// the sprites and the sounds. False with a one-line reason.
bool load_game_tuning(const platform::Sprite_atlas& atlas, const platform::Audio_system& audio,
                      std::string& error);
/// The tuning and the racket catalogue loaded by load_game_tuning; they live for the run.
const Tuning& game_tuning();
const std::deque<Racket_item>& racket_catalogue();
