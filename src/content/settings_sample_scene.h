#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the sample scene of the settings window and the leaderboard overlay.
inline constexpr const char* settings_sample_scene_name = "settings_sample";

/// Builds the settings sample: a panel titled "Settings" with the menu's settings content
/// (build_settings_content) in its 440 x 560 content element "settings_content", a
/// "boards" button at the top that opens the leaderboard service's screen (the service is
/// started here, as the menu does at the end of its opening), and the leaderboard overlay.
void build_settings_sample_scene(platform::Scene& scene);

/// Registers build_settings_sample_scene under settings_sample_scene_name.
void register_settings_sample_scene(platform::Scene_manager& scenes);
