#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the sample scene of the UI widgets.
inline constexpr const char* widgets_scene_name = "widgets";

/// Builds the widgets scene: every button and UI animation component on one portrait
/// screen (laid out for 540 × 960, fitting any wider aspect): a red button that counts its
/// clicks with a popping "+1", a music toggle, a window opened and closed by buttons,
/// pulsing, blinking and fading pictures, scroll arrows turning pages and a button that
/// leaves for the sandbox. Object names: "red_button", "toggle", "open_window", "window",
/// "close_window", "arrow_left", "arrow_right", "to_sandbox", "click_label", "music_label",
/// "page_label", "plus_one".
void build_widgets_scene(platform::Scene& scene);

/// Registers build_widgets_scene under widgets_scene_name.
void register_widgets_scene(platform::Scene_manager& scenes);

class Fader;

/// The "to sandbox" button was clicked: the scene's fader fades out and loads the sandbox.
void on_leave_clicked(Fader& fader);
