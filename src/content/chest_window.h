#pragma once

#include <glm/vec3.hpp>

class Chest_progress_window;
class Sound_player;

namespace platform {
class Game_object;
class Scene;
}  // namespace platform

/// The result screen's chest window, as the match shows it.
struct Chest_window_parts {
    Chest_progress_window* window = nullptr;
    /// The world point under the window's chest, where a new chest bursts.
    glm::vec3 chest_point{0.0f};
};

/// Builds the chest window (inactive) under canvas, a canvas scaled like the match's UI
/// (Scene_basics::ui): the five point parts, the bar, the chest with its counter, the leave
/// buttons and the video offer, their sounds and timings. button_sound plays on presses.
Chest_window_parts build_chest_window(platform::Scene& scene, platform::Game_object& canvas,
                                      Sound_player* button_sound);
