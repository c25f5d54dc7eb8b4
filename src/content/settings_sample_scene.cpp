/*
 * Shows the settings window and the leaderboard overlay outside the menu. The builder makes the
 * basics first, then a panel whose content element is filled by build_settings_content, then a
 * button with a small driver object that polls it. The leaderboard service is started during the
 * build, and the driver checks on it before it acts on a click.
 */
#include "content/settings_sample_scene.h"

#include "content/board_overlay.h"
#include "content/scene_basics.h"
#include "content/settings_window.h"
#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/credits_pages.h"
#include "frontend/press_button.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/leaderboard_service.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/text.h"

namespace {

/// Stands in for the menu's boards button: opens the service's screen when clicked.
class Boards_button final : public platform::Behaviour {
public:
    Button_state* button = nullptr;

    void update() override {
        platform::Leaderboard_service& service = platform::Engine::get().leaderboard();
        // A click made before the service reports itself initialised opens nothing. With no button
        // set the driver idles.
        if (button && button->click && service.is_initialised()) service.show_leaderboard_screen();
    }
};

}  // namespace

void build_settings_sample_scene(platform::Scene& scene) {
    const Scene_basics basics = add_scene_basics(scene);
    platform::Game_object& canvas = basics.ui->game_object();
    Ui_builder ui(scene, Global_settings::reference_width / 540.0f);
    ui.symbol_rest = 3.0f;
    ui.symbol_sink = 2.0f;

    // As the menu's settings window: a titled panel around a 440 x 560 content element.
    platform::Image& panel =
        ui.image("settings_window", canvas, {0.0f, -30.0f}, {480.0f, 660.0f}, "ui_panel", true);
    panel.raycast_target = true;
    platform::Text& title =
        ui.label("title", panel.game_object(), {0.0f, 290.0f}, {440.0f, 60.0f}, "Settings", 44.0f);
    platform::Game_object& content =
        ui.element("settings_content", panel.game_object(), {0.0f, -30.0f}, {440.0f, 560.0f});
    build_settings_content(scene, content);
    // The Credits_pages sits on the content element itself, so it can be found here and given the
    // window's title, which build_settings_content is not passed.
    if (auto* credits = content.get<Credits_pages>()) credits->title = &title;

    Press_button& boards =
        ui.button("boards", canvas, {0.0f, 345.0f}, {220.0f, 64.0f}, "ui_button_purple");
    ui.caption(boards, {220.0f, 56.0f}, "Leaderboards", 26.0f);
    // The driver gets the button's state by pointer, so the button has to be built first.
    scene.create("boards_driver").add<Boards_button>().button = boards.button;
    platform::Engine::get().leaderboard().initialise();

    build_board_overlay(scene, canvas);
}

void register_settings_sample_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(settings_sample_scene_name, build_settings_sample_scene);
}
