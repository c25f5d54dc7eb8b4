/*
 * Runs the chest window in a sample scene, with a small driver behaviour making the calls a match
 * would make. The scene builder creates the basics, a press sound and the window, switches the
 * window on and hands it to the driver. The driver queues two point lines on its first update,
 * then ticks the window, starts the count when the slide-in ends and brings up the leave buttons
 * once the count is done.
 */
#include "content/chest_window_scene.h"

#include "audio/sound_player.h"
#include "content/chest_window.h"
#include "content/scene_basics.h"
#include "frontend/button_window.h"
#include "frontend/fade_in_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "frontend/chest_progress_window.h"

namespace {

/// Stands in for the match controller: queues the parts, starts the count when the window
/// has slid in and advances it every frame.
class Chest_window_driver final : public platform::Behaviour {
public:
    Chest_progress_window* window = nullptr;
    bool queued = false;

    void update() override {
        if (!queued) {
            window->add_chest_points_line(Chest_progress_window::score_line, 120.0f);
            window->add_chest_points_line(Chest_progress_window::normal_bonus_line, 24.0f, true);
            // The two lines bring 120 + 24 = 144 points on top of these 200, 344 in all.
            window->current_points = 200.0f;
            window->set_points_to_bar(window->current_points, true);
            queued = true;
        }
        window->do_update();
        if (window->button_window->slide_in->animation.just_finished()) window->do_start();
        // Clearing started closes this branch again, so the buttons are switched on once and not
        // on every later frame.
        if (window->started && window->finished()) {
            window->buttons->game_object().set_active(true);
            window->started = false;
        }
    }
};

}  // namespace

void build_chest_window_scene(platform::Scene& scene) {
    const Scene_basics basics = add_scene_basics(scene);
    auto& press = scene.create("button_sound").add<platform::Audio_source>();
    press.clip = platform::Engine::get().audio().find_clip("button_press");
    Sound_player& button_sound = press.game_object().add<Sound_player>();

    // The match's own window, shown at once: the driver stands in for the match.
    const Chest_window_parts parts =
        build_chest_window(scene, basics.ui->game_object(), &button_sound);
    parts.window->game_object().set_active(true);
    scene.create("driver").add<Chest_window_driver>().window = parts.window;
}

void register_chest_window_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(chest_window_scene_name, build_chest_window_scene);
}
