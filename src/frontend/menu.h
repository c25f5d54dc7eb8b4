#pragma once

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class Animation_sequence_component;
class Button_window;
class Difficulty_button;
class Fader;
class Sound_player;
class Press_button;
class Slide_in;

namespace platform {
class Canvas_group;
class Image;
class Transform;
}  // namespace platform

/// The main menu's screen logic: the one-time start-up of the run on its first start (music
/// scene, frame pacing, records, and at the end of the opening animation the ads and
/// leaderboard services), the difficulty choice with its locks, markers, tooltips and the
/// moving highlight, the music toggle, the settings and quit windows, and the buttons that
/// leave for the match, the tutorial, the chests and the closet (always through the fader).
/// Runs after the buttons (execution order 1), so a toggle's press of this frame is shown.
class Menu final : public platform::Behaviour {
public:
    /// What frame_pacing decided: vsync interval in refreshes (0 off) and target frames per
    /// second (-1 leaves the pace to the platform).
    struct Frame_pacing {
        int vsync_count = 0;
        int target_frame_rate = 60;
    };

    /// The live menu, or nullptr.
    static Menu* instance;
    /// True until the menu started once in this process.
    static bool first;

    /// Keyframe times of the opening: black, background slide, pause, buttons fade in.
    static constexpr int start_frames[4] = {3, 45, 20, 15};
    /// The highlight's smooth time in frame times.
    static constexpr float highlight_smooth_frames = 3.6f;
    /// Advertising game ids (build configuration): Android, and every other platform.
    static constexpr std::string_view android_game_id = "spookball-android";
    static constexpr std::string_view other_game_id = "spookball-desktop";

    // Set by the scene.
    /// The run's one-time start-up (music scene and records), called on the menu's first start.
    void (*run_start_up)() = nullptr;
    /// The large background picture that slides sideways in the opening.
    platform::Transform* background = nullptr;
    /// The menu's buttons, faded in at the end of the opening.
    platform::Canvas_group* fade_group = nullptr;
    /// The logo and its own animation, started when the logo is first shown.
    platform::Image* logo = nullptr;
    Animation_sequence_component* logo_animation = nullptr;
    /// Index = difficulty (0 easy, 1 normal, 2 hard); three buttons.
    std::vector<Difficulty_button*> difficulties;
    /// The highlight behind the selected difficulty's label; a sibling of the buttons'
    /// text_background rects, so their positions share one space.
    platform::Transform* real_text_background = nullptr;
    /// The window holding the difficulty buttons.
    Slide_in* difficulty_window = nullptr;
    /// The settings window; its own button closes it.
    Button_window* settings_window = nullptr;
    /// The quit question shown by Escape (the phone's back key), and its two answers.
    Slide_in* quit_window = nullptr;
    Press_button* quit_button = nullptr;
    Press_button* stay_button = nullptr;
    Press_button* play = nullptr;
    /// A toggle: pressed means music on.
    Press_button* music = nullptr;
    Press_button* tutorial = nullptr;
    Press_button* settings = nullptr;
    Press_button* closet_button = nullptr;
    Press_button* open_chest_button = nullptr;
    Press_button* boards = nullptr;
    /// Blinks the play button's symbol once the difficulty window is open.
    Animation_sequence_component* play_blink = nullptr;
    /// Click of the difficulty buttons.
    Sound_player* Radio_sound = nullptr;
    /// Tint of the images of locked difficulty buttons.
    glm::vec4 gray{0.55f, 0.55f, 0.6f, 1.0f};
    Fader* fader = nullptr;
    /// The opening animation (named apart from start(), the engine's first-frame hook).
    Animation_sequence start_animation;

    // Run time.
    /// The background's x at the end of its slide.
    float move_background = 0.0f;
    /// The difficulty selected when the menu started; -1 once the player picked one.
    int start_selected = -1;
    /// Width and y the highlight moves to, and the velocities of its smoothing.
    float target_size = 0.0f;
    float target_y = 0.0f;
    float size_speed = 0.0f;
    float speed = 0.0f;
    /// Frame count and unscaled time where the measured part of the opening began.
    int frame_counter = 0;
    double time_counter = 0.0;

    Menu();

    /// Builds the opening's callbacks.
    void awake() override;
    /// Takes the singleton, runs the first start of the run or the return, and shows the
    /// records: markers, music toggle, difficulty buttons.
    void start() override;
    /// Windows, logo, opening, music, difficulty presses, highlight and the leave buttons.
    void update() override;
    /// Keeps pointer input off while the opening runs (the fader's fade-in would let it on).
    void late_update() override;
    void on_destroy() override;

    /// The highlight's targets: width and y of target (a sibling of real_text_background).
    void set_targets(const platform::Transform& target);
    /// Alpha of fade_group.
    void set_alpha_of_buttons(float alpha);
    /// Leaves the menu through the fader; the first way out of a fresh install makes the
    /// next match the tutorial on easy. The caller names the fader's target scene.
    void start_fade_out();

    /// The display pacing for a refresh rate in Hz: multiples of 60 (0 included) sync to
    /// every refresh_rate / 60th refresh, at most 4; 30 Hz syncs to every refresh; any
    /// other rate runs unsynced. Target 60, or -1 on the web player with vsync on.
    static Frame_pacing frame_pacing(int refresh_rate, bool web_player);
    /// Where the background's slide ends: slide, or less on a wide screen, where the picture's
    /// left edge would come into view (widths in canvas units; 0 visible: slide).
    static float slide_end(float slide, float background_width, float visible_width);
    /// The width the canvas shows on the current screen, in canvas units (0 when unknown).
    static float visible_canvas_width();
    /// After the screen changed shape (a window resized or made fullscreen): the slide's end
    /// for the new width, and a background that sat at the old end moves to the new one, so
    /// no edge of the picture comes into view.
    void fit_background_to_screen();
    /// The target rate after the opening was measured (frames over seconds): a negative
    /// target (the platform's pacing) is kept when the measured rate lies strictly between
    /// 52 and 68, else it becomes 60. A non-negative target is returned unchanged, and so is
    /// one that could not be measured (no time passed).
    static int checked_frame_rate(int target, int frames, double seconds);
    /// One critically damped smoothing step of current toward target over delta_time
    /// seconds with the given smooth time; velocity is kept by the caller. Never passes
    /// the target: where it would, it stops there with velocity 0.
    static float smooth_damp(float current, float target, float& velocity, float smooth_time,
                             float delta_time);

private:
    void setup_difficulties();
    void press_difficulty(int index);
    void update_highlight();
    /// The slide asked for before any screen's width limited it, and the width it was fitted to.
    float wanted_slide_ = 0.0f;
    float fitted_width_ = 0.0f;
    void toggle_window(Slide_in& window, bool clicked);
    void start_services();
};
