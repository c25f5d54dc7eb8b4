#pragma once

class Chest_screen;

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// The chest screen's scene name.
inline constexpr const char* chest_scene_name = "chest";

/// Builds the chest screen into scene: the basics, the closed chest with its count, the
/// racket that jumps out, its gold-dot row, the sparkle, the particles and the burst, the
/// sounds, and the home and collection buttons. Returns the screen's behaviour.
Chest_screen& build_chest_scene(platform::Scene& scene);

/// Registers the chest screen under chest_scene_name.
void register_chest_scene(platform::Scene_manager& scenes);
