#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the arena demo scene, started with --scene arena.
inline constexpr const char* arena_scene_name = "arena";

/// Builds the arena demo: the scene basics, the match's arena (build_arena, handed to a
/// match controller that never wakes) and a ball bouncing off its walls. Every second the
/// round goes up by one, shown on the top wall, and the controller's layout generator
/// changes the arena as a round advance in a match does; every four rounds the difficulty
/// symbols change to the next difficulty, starting from the one given on the command line.
void build_arena_scene(platform::Scene& scene);

/// Registers build_arena_scene under arena_scene_name.
void register_arena_scene(platform::Scene_manager& scenes);
