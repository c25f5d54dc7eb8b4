#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the scene that holds the music player; the menu loads it once, additively.
inline constexpr const char* music_scene_name = "music";

/// Builds the music scene: one object "music" with the looping track ("music" clip of the
/// engine's library, made by make_sounds) on an Audio_source, its Sound_player player, the
/// Music singleton (which keeps the object across loads) and Leaderboard_sync, which thereby lives
/// for the rest of the run. The music does not start by itself: Music::update_music does.
void build_music_scene(platform::Scene& scene);

/// Registers build_music_scene under music_scene_name.
void register_music_scene(platform::Scene_manager& scenes);
