#pragma once

#include <vector>

class Match;
class Minus_half;
class Plus_one;
class Sound_player;
struct Scene_basics;

namespace platform {
class Game_object;
class Scene;
class Text;
}  // namespace platform

/// What build_hud made besides the references it wires into Match: the roots of the HUD's
/// parts, for a scene builder that wants to move or extend them and for the demo and tests.
struct Hud {
    /// The HUD band above the arena (score, strikes, reserve, pause), child of ingame.
    platform::Game_object* top_bar = nullptr;
    /// The row the six strike marks sit in; its anchored x is where the ball's settings
    /// move the marks when strikes are doubled.
    platform::Game_object* strike_row = nullptr;
    /// The pause window's panel (its Button_window is the pause window's window).
    platform::Game_object* pause_panel = nullptr;
    /// The tutorial pointer's spot: the pointer hops up and down on it.
    platform::Game_object* pointer_spot = nullptr;
    /// Every text label the HUD made, for checks that they fit their rects.
    std::vector<platform::Text*> labels;
    /// The press and release sound of the HUD's buttons, and the windows' pop sound.
    Sound_player* button_sound = nullptr;
};

/// Distance in reference units between the centres of neighbouring strike marks. With
/// doubled strikes the ball moves the row to -2.5 marks so all six sit centred.
inline constexpr float strike_mark_spacing = 466.0f;

/// Builds the match's HUD and windows under basics.ui (whose scaler follows the global
/// settings: 520 reference units per world unit, laid out around the camera's centre so
/// every part keeps its place over the arena on any screen) and wires them into match: the
/// score label with its drop, the six strike marks and the ball-losing mark, the ball
/// reserve, the pause button, the pause window with its countdown, resume and give-up
/// buttons, the round banner, the four tutorial tips with their button and pointer, the
/// in-game group, the end window with its scores, labels, highscore border and label, home
/// and continue buttons and difficulty chips, the unlock window with its two notes, and in
/// the world the touch-stick ring, thumb and hint and the frame-rate bar. Windows, tips and
/// the stick visuals start hidden; the score label and the reserve start hidden until the
/// round banner shows them. Sprites come from the engine's atlas; the UI's font must be
/// loaded. Call after add_scene_basics.
Hud build_hud(platform::Scene& scene, const Scene_basics& basics, Match& match);

/// Builds one "+1" label for Plus_one::pool: a world sprite that pops in when handed out
/// and out again after a short while, then goes back to its pool.
Plus_one& build_plus_one(platform::Scene& scene);

/// Builds one "-1/2" label for Minus_half::pool, like build_plus_one.
Minus_half& build_minus_half(platform::Scene& scene);
