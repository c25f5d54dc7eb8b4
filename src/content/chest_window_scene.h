#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the sample scene of the chest progress window.
inline constexpr const char* chest_window_scene_name = "chest_window";

/// Builds the chest window sample: the window slides in and counts a match's points (120
/// and a 24-point bonus over a bar 200 points full) so that one chest pops, then shows the
/// leave buttons. The player's records are left alone: nothing is booked. Object names:
/// "chest_window", "bar_fill", "chest", "chest_counter", "buttons".
void build_chest_window_scene(platform::Scene& scene);

/// Registers build_chest_window_scene under chest_window_scene_name.
void register_chest_window_scene(platform::Scene_manager& scenes);
