#pragma once

// The parts of the match scene's builder (game_scene.cpp and its game_*.cpp pieces).

#include <vector>

#include "content/game_scene.h"
#include "content/hud.h"
#include "content/scene_basics.h"

class Ball_settings;
class Match;
class Pool_filler;
class Sound_player;

namespace platform {
class Scene;
class Sprite;
class Transform;
}  // namespace platform

/// What the pieces share while the match scene is built.
struct Game_build {
    platform::Scene& scene;
    Scene_basics basics;
    Match& match;
    Game_layers layers;
    /// What the HUD builder made.
    Hud hud{};
    /// The ball kinds the power-up gives (made with the ball).
    std::vector<const Ball_settings*> power_up_kinds{};
};

/// A sound player on its own object playing clip at volume. Under a parent (a figure) it is
/// positional: it sounds from where the figure is on the screen.
Sound_player& game_sound(platform::Scene& scene, const char* name, const char* clip, float volume,
                         platform::Transform* parent = nullptr);
/// A picture of the engine's atlas, or null (reported on stderr) when missing.
const platform::Sprite* game_sprite(const char* name);

/// The player: figure, racket with hands, reach circle, cursor, swing effect and area,
/// sounds, and the input reader; sets match.bob and match.input.
void build_game_player(Game_build& b);

/// The ball with its looks, colliders, preview arrows and the ball kinds, and the trail;
/// sets match.ball and match.ball_trail. Fills the ball's pool templates on filler.
void build_game_ball(Game_build& b, Pool_filler& filler);

/// The four ghost recipes (match.ghost_prefabs) and the power-up coin with its HUD icon.
void build_game_ghosts(Game_build& b);

/// The chest window, the highscore bursts, the chest effect and the match's sounds.
void build_game_result(Game_build& b);
