#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the racket closet's scene.
inline constexpr const char* closet_scene_name = "closet";

/// Builds the racket closet: the title, the large picture of the selected racket, the
/// owned count ("numbers"), the belt of racket tiles (a 2 × 2 block in view, each racket's
/// plain tile above its gold one) between the scroll arrows ("arrow_left",
/// "arrow_right"), and the home and play buttons ("home", "play"). The behaviour is
/// Closet on the object "closet"; the tiles are built under "belt" when it starts.
void build_closet_scene(platform::Scene& scene);

/// Registers build_closet_scene under closet_scene_name.
void register_closet_scene(platform::Scene_manager& scenes);
