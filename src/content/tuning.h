#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "match/match_tuning.h"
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

    /// The catalogue in display order: at least one racket, ids unique and not negative.
    std::vector<Racket> rackets;
    /// The shared colours of Global_settings.
    glm::vec4 gold_dot{1.0f};
    glm::vec4 empty_dot{1.0f};
    glm::vec4 racket_locked_color{1.0f};
    /// The [match] table.
    Match_tuning match;
};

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
