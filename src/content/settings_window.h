#pragma once

#include <string>

namespace platform {
class Game_object;
class Scene;
}  // namespace platform

/// Fills the menu's settings window: content is its content element, laid out in 540-wide
/// units (440 x 560). Call once while building the menu. The sliders and switches store
/// their records and put them into effect at once; the credits come from credits_path().
void build_settings_content(platform::Scene& scene, platform::Game_object& content);

/// As above, with the credits read from credits_file (a missing or broken one makes the
/// panel say the credits could not be read).
void build_settings_content(platform::Scene& scene, platform::Game_object& content,
                            const std::string& credits_file);

/// The credits file the window reads when it is built (credits.txt in the assets).
std::string credits_path();
