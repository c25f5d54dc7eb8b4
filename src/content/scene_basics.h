#pragma once

class Fader;
class Global_settings;
class Timers;

namespace platform {
class Camera;
class Canvas;
class Canvas_scaler;
class Game_object;
class Image;
class Scene;
}  // namespace platform

/// What every scene starts with, made by add_scene_basics, for the scene's own builder to
/// wire up (parent its UI under ui, give the fader its materials, and so on).
struct Scene_basics {
    Timers* timers = nullptr;
    platform::Camera* camera = nullptr;
    /// The scene's UI canvas and its scaler (set by Global_settings::set_camera_size).
    platform::Canvas* ui = nullptr;
    platform::Canvas_scaler* scaler = nullptr;
    Global_settings* settings = nullptr;
    Fader* fader = nullptr;
    /// The fader's black overlay, on a canvas in front of the scene's UI.
    platform::Image* fade_overlay = nullptr;
};

/// Sort order of the fader's canvas: above every canvas of the game.
inline constexpr int fade_canvas_sort_order = 1000;
/// Reference units per world unit: the UI's reference width spans min_screen_width.
inline constexpr float ui_units_per_world_unit = 520.0f;

/// Adds to a scene, in this order: the frame clock ("clock"), the camera ("camera"), the UI
/// canvas ("ui"), the fader on its own canvas in front of everything ("fader", with its
/// overlay "fade_overlay"), the global settings ("global_settings") holding the racket
/// catalogue and colours of the loaded tuning, and the one-time start-up ("startup").
/// Call it first in a scene builder; the tuning must be loaded (load_game_tuning).
Scene_basics add_scene_basics(platform::Scene& scene);
