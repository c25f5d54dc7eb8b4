#pragma once

namespace platform {
class Game_object;
class Scene;
}  // namespace platform

/// Fills the menu's settings window: content is its content element, laid out in 540-wide
/// units (440 x 560). Call once while building the menu.
void build_settings_content(platform::Scene& scene, platform::Game_object& content);
