#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the arena demo scene, started with --scene arena.
inline constexpr const char* arena_scene_name = "arena";

/// Builds the arena demo: the scene basics, the match's arena (make_arena) and a ball
/// bouncing off its walls. Every second the next layout is shown and the round number on
/// the top wall counts up; after each round of the four layouts the difficulty symbols
/// change to the next difficulty.
void build_arena_scene(platform::Scene& scene);

/// Registers build_arena_scene under arena_scene_name.
void register_arena_scene(platform::Scene_manager& scenes);
