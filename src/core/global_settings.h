#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "core/timer.h"
#include "platform/behaviour.h"

class Fader;
class Racket_item;

namespace platform {
class Camera;
class Canvas_scaler;
class Material;
}  // namespace platform

/// What every scene shares: the mode flag, the racket catalogue, shared colours, the camera
/// and UI scaling that make the arena fit any screen, the screen-noise jitter and the points
/// counted for the advertising videos. Each scene carries one; the first live instance is
/// `instance`. Saves all records (save_records) when the app is paused or quits.
class Global_settings final : public platform::Behaviour {
public:
    /// The live instance, or nullptr.
    static Global_settings* instance;
    /// The designed screen aspect (width / height, 9:16).
    static constexpr float default_aspect_ratio = 0.5625f;
    /// World width that is always visible.
    static constexpr float min_screen_width = 12.294f;
    /// Where the camera looks: the arena sits a little above the screen's centre.
    static constexpr float camera_y = -1.91f;
    /// The UI's design size in reference units.
    static constexpr float reference_width = 6392.88f;
    static constexpr float reference_height = 11365.12f;
    /// Scale of the noise texture per world unit seen.
    static constexpr float noise_texture_density = 0.33691406f;
    /// Points scored in matches since a video was last shown (the fader's interstitial rule).
    static int ad_score_counter;

    /// Touch mode; nothing in the game clears it (cleared: keyboard, camera following).
    bool is_mobile = true;
    /// The racket catalogue in display order; must not be empty. Items are borrowed.
    std::vector<const Racket_item*> rackets;
    /// Filled and empty gold dots, and the tint of locked rackets.
    glm::vec4 gold_dot{1.0f};
    glm::vec4 empty_dot{1.0f};
    glm::vec4 racket_locked_color{1.0f};
    /// Capture mode: on a desktop build the UI always scales by width.
    bool record_video = false;
    /// Materials whose "_AlphaNoise" texture offset jumps every noise_timer.
    std::vector<std::shared_ptr<platform::Material>> noise_materials;
    /// The jitter period: 2 frames on the unscaled clock.
    Timer noise_timer{2};
    /// Property id of "_AlphaNoise", resolved when created.
    int noise_texture_property = -1;
    /// The UI scaler and the camera that set_camera_size sets; the scene's fader.
    platform::Canvas_scaler* canvas = nullptr;
    platform::Camera* main_camera = nullptr;
    Fader* fader = nullptr;
    /// Saves every record (the scene's builder gives the records' save).
    void (*save_records)() = nullptr;

    /// Takes the singleton (a second instance destroys its own object); sizes the noise
    /// textures to the view; installs set_camera_size as main_camera's set-up, which runs it now
    /// and again whenever the screen's size changes.
    void awake() override;
    /// Noise jitter: each time noise_timer has elapsed, restarts it and gives every noise
    /// material a random "_AlphaNoise" offset in [0, 1]².
    void update() override;
    void on_destroy() override;
    /// Going to the background saves all records; coming back does nothing.
    void on_application_pause(bool paused) override;
    /// Quitting saves all records.
    void on_application_quit() override;

    /// Places main_camera at (0, camera_y), sizes it so min_screen_width stays visible across
    /// on screens narrower than 9:16 (the UI then scales by width) and keeps the 9:16 height
    /// on wider ones (the UI scales by height), and sets the UI's reference resolution.
    /// Missing camera or scaler parts are skipped.
    void set_camera_size();
};
