#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Builds the main menu: the sliding background, the logo, the difficulty window with its
/// three buttons (locks, "new" markers, tooltips) and highlight, the play button, the round
/// buttons (music, tutorial, closet, chest, leaderboards, settings), the settings window
/// (its contents from build_settings_content) and the quit window, all wired into a Menu.
/// Laid out in units of a 540-wide phone around the screen's centre; the round buttons and
/// the settings button keep to the screen's bottom and top edges. Call with the tuning,
/// pictures, sounds and font loaded.
void build_menu_scene(platform::Scene& scene);

/// Registers build_menu_scene as "menu".
void register_menu_scene(platform::Scene_manager& scenes);
