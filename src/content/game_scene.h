#pragma once

class Match;

namespace platform {
class Physics;
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the match scene.
inline constexpr const char* game_scene_name = "game";

/// The physics layers of the match, by index, as setup_game_layers registered them.
struct Game_layers {
    int wall = -1;
    /// The ball's own collider: meets the walls only.
    int ball_body = -1;
    /// The ball's ghost collider: meets both ghost layers and the coin.
    int ball = -1;
    /// The ball's reach trigger: meets the player's reach circle and the desktop swing area.
    int ball_swing = -1;
    /// Ghost bodies; "ghost" also touches the player, "ghost_easy" does not.
    int ghost = -1;
    int ghost_easy = -1;
    /// Ghost feet: meet nothing, so a ghost drifts freely (also out of the arena).
    int ghost_feet = -1;
    /// The player's body (ghosts, knife, chef's reach, coin) and feet (walls).
    int player = -1;
    int player_feet = -1;
    /// The player's reach circle.
    int reach = -1;
    /// The desktop swing area.
    int swing_animation = -1;
    /// The knife's hit area and the chef's reach zone: both meet the player's body only.
    int swing_chef = -1;
    int chef_reach = -1;
    /// The power-up coin: meets the ball and the player's body.
    int power_up = -1;
};

/// Registers the match's layers in physics and sets the collision matrix of every layer
/// (registered ones included) so that exactly the pairs listed on Game_layers meet.
Game_layers setup_game_layers(platform::Physics& physics);

/// The start choice of --keyboard: the keys are the device in use until another takes over,
/// so the match scenes start in keyboard mode (each starts in the mode of the device in
/// use). false changes nothing.
void set_game_keyboard_mode(bool keyboard);

/// Builds the match: scene basics, arena, HUD, the player with racket, the ball with its
/// trail, the four ghost recipes, the power-up, the effect pools, the result screen and
/// the match controller wired to all of it. Needs the tuning loaded (load_game_tuning).
void build_game_scene(platform::Scene& scene);

/// Registers build_game_scene under game_scene_name.
void register_game_scene(platform::Scene_manager& scenes);

/// The match controller of the loaded match scene, or null while none is loaded (tools and
/// tests that watch a running match).
Match* find_match(const platform::Scene_manager& scenes);
