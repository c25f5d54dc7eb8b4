#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the HUD demo, started with --scene hud.
inline constexpr const char* hud_scene_name = "hud";

/// Engine frames (at 60 a second, counted from the scene's first frame) at which the demo
/// moves on; each state has settled some 40 frames later and stays until the next one.
namespace hud_demo {
/// The round banner bounces in; the reserve blinks in; the hint where to touch shows.
inline constexpr int banner = 2;
/// The banner leaves.
inline constexpr int banner_out = 100;
/// Wall hits: three strike marks pop, then the losing hit crosses a ball out and the
/// reserve blinks the lost ball away. A point in between drops the score with a "+1".
inline constexpr int first_wall_hit = 130;
inline constexpr int point = 160;
inline constexpr int second_wall_hit = 190;
inline constexpr int third_wall_hit = 220;
inline constexpr int losing_wall_hit = 260;
/// The player is hurt: a "-1/2" label, and half a ball blinks away.
inline constexpr int hurt = 340;
/// The strike lesson of the guided match: paused, tip, pointer and two faint marks.
inline constexpr int lesson = 420;
inline constexpr int lesson_end = 560;
/// The last tip, while the touch stick shows the player running.
inline constexpr int last_tip = 590;
inline constexpr int stick_end = 740;
/// The pause window, then its countdown once resume is "clicked".
inline constexpr int pause = 780;
inline constexpr int resume = 900;
/// The end window with a new highscore, its show, then the unlock note.
inline constexpr int game_over = 1070;
inline constexpr int unlock = 1320;
/// The demo starts over.
inline constexpr int restart = 1500;
}  // namespace hud_demo

/// Builds the demo: the scene basics, an empty arena floor with its walls, and the match's
/// HUD (build_hud) wired into a match controller that never runs its own match: a driver
/// calls its operations to walk the HUD through its states at the frames above, then
/// reloads the scene. Needs the sprite atlas, the UI font and the game's sounds loaded.
void build_hud_scene(platform::Scene& scene);

/// Registers build_hud_scene under hud_scene_name.
void register_hud_scene(platform::Scene_manager& scenes);
