// The desktop leaderboard service's screen: the best score of each difficulty's board.

#include "content/board_overlay.h"

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/leaderboard_window.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/text.h"

namespace {

using platform::Game_object;

/// Laid out in units of a 540-wide screen; the window fits the 720 units a 3:4 screen shows.
constexpr float k = Global_settings::reference_width / 540.0f;

}  // namespace

void build_board_overlay(platform::Scene& scene, Game_object& canvas) {
    Ui_builder ui(scene, k);
    ui.symbol_rest = 3.0f;
    ui.symbol_sink = 2.0f;
    // The driver stays active, so it sees the service's screen open while all else hides.
    Game_object& holder = ui.stretched("board_overlay", canvas);
    auto& overlay = holder.add<Leaderboard_window>();
    platform::Audio_source& press =
        ui_sound_source(scene, "board_button_sound", "button_press", 0.7f, &holder);
    ui_sound_source(scene, "second_sound", "button_release", 0.7f, &press.game_object());
    ui.button_sound = &press.game_object().add<Sound_player>();
    platform::Audio_source& pop =
        ui_sound_source(scene, "board_pop_sound", "appear", 0.6f, &holder);

    // The backdrop dims the screen behind and takes every press meant for it.
    Game_object& backdrop = ui.stretched("board_backdrop", holder);
    auto& dim = backdrop.add<platform::Image>();
    dim.color = ui_colors::night;
    dim.color.w = 0.72f;
    dim.raycast_target = true;
    overlay.backdrop = &backdrop;

    platform::Image& panel =
        ui.image("board_window", backdrop, {0.0f, 0.0f}, {460.0f, 560.0f}, "ui_panel", true);
    panel.raycast_target = true;
    Game_object& window = panel.game_object();
    ui.label("title", window, {0.0f, 215.0f}, {420.0f, 60.0f}, "Leaderboards", 42.0f);
    ui.label("subtitle", window, {0.0f, 165.0f}, {420.0f, 40.0f}, "Your best scores", 24.0f);

    const char* names[] = {"Easy", "Normal", "Hard"};
    const char* symbols[] = {"diffi_easy", "diffi_normal", "diffi_hard"};
    for (int i = 0; i < 3; ++i) {
        const float y = 85.0f - 95.0f * static_cast<float>(i);
        platform::Image& plate =
            ui.image("board", window, {0.0f, y}, {400.0f, 84.0f}, "ui_pill", true);
        plate.color = ui_colors::cream;
        Game_object& row = plate.game_object();
        ui.image("symbol", row, {-150.0f, 0.0f}, {60.0f, 60.0f}, symbols[i]);
        ui.label("name", row, {-30.0f, 0.0f}, {170.0f, 50.0f}, names[i], 30.0f).alignment =
            platform::Text_alignment::middle_left;
        platform::Text& best = ui.label("best", row, {115.0f, 0.0f}, {140.0f, 50.0f}, "-", 32.0f);
        best.alignment = platform::Text_alignment::middle_right;
        overlay.best[static_cast<std::size_t>(i)] = &best;
    }

    Press_button& close = ui.button("close", window, {0.0f, -210.0f}, {200.0f, 80.0f}, "ui_button");
    ui.caption(close, {200.0f, 60.0f}, "Close", 30.0f);
    overlay.close_button = close.button;

    overlay.window = &ui.window(window, &pop);
    window.set_active(true);  // it appears whenever the backdrop shows
    backdrop.set_active(false);
}
