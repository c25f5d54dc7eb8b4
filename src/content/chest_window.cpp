// The result screen's chest window, built for the match and for its sample scene.

#include "content/chest_window.h"

#include <string>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/game_parts.h"
#include "content/ui_builder.h"
#include "content/sounds.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/child_image_blink.h"
#include "frontend/fade_in_button.h"
#include "frontend/new_chests_marker.h"
#include "frontend/pop.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "frontend/chest_progress_window.h"
#include "progression/chest_points_line.h"

namespace {

using glm::vec2;
using glm::vec4;
using platform::Game_object;

using ui_colors::night;
const vec4 white{1.0f};

/// The window is laid out in units of a 540-wide screen; the match's UI is 520 units per
/// world unit across a 12.294 wide view.
constexpr float k = Global_settings::reference_width / 540.0f;
/// Centre of the windows: a little above the arena's centre, as the HUD's windows.
constexpr float window_world_y = 0.6f;
// Turns the world height into an offset from the canvas centre, which lies at the camera's height.
// world_of() makes the opposite conversion, so both must use the same window_world_y.
constexpr float window_y = (window_world_y - Global_settings::camera_y) * ui_units_per_world_unit;

/// The world point under a spot of the window (the canvas centre is the camera's).
glm::vec3 world_of(vec2 window_spot) {
    // The spot is scaled by k to canvas units, then divided down to world units. Its height is
    // added to window_world_y because spots are measured from the window's centre, not from the
    // canvas's.
    return {window_spot.x * k / ui_units_per_world_unit,
            window_world_y + window_spot.y * k / ui_units_per_world_unit, 0.0f};
}

/// A button face with a caption.
Press_button& caption_button(Ui_builder& ui, const char* name, Game_object& parent, vec2 centre,
                             vec2 size, const char* face, const char* caption,
                             float font_size = 30.0f) {
    // The caption gets the whole face as its box, so a long text needs a smaller font_size, as the
    // video button's does.
    Press_button& red = ui.button(name, parent, centre, size, face);
    ui.caption(red, size, caption, font_size);
    return red;
}

}  // namespace

// Builds the window from the top down and stores pointers to its pieces in Chest_progress_window,
// which works with them later. The pieces belong to the scene, so the returned pointer is good
// only as long as the scene's objects are. Sizes passed to ui are in layout units; values stored
// straight into the window are multiplied by k first.
Chest_window_parts build_chest_window(platform::Scene& scene, Game_object& canvas,
                                      Sound_player* button_sound) {
    Ui_builder ui(scene, k);
    ui.button_sound = button_sound;
    ui.symbol_rest = 3.0f;
    ui.symbol_sink = 2.0f;
    // The holder carries the window's offset, so the panel itself can rest at zero. With both
    // anchors at the middle, the position counts from the canvas centre, as window_y does.
    Game_object& holder = scene.create("chest_window_place", &canvas.transform());
    platform::Rect_data& place = holder.transform().rect;
    place.anchor_min = place.anchor_max = {0.5f, 0.5f};
    place.anchored_position = {0.0f, window_y};

    platform::Image& panel =
        ui.image("chest_window", holder, {0.0f, 0.0f}, {480.0f, 620.0f}, "ui_panel", true);
    // Presses that land between the buttons stop at the panel and do not reach the UI behind it.
    panel.raycast_target = true;
    Game_object& window_object = panel.game_object();
    auto& window = window_object.add<Chest_progress_window>();
    auto& slide = window_object.add<Slide_in>();
    slide.group = &window_object.add<platform::Canvas_group>();
    window.button_window = &window_object.add<Button_window>();
    window.button_window->slide_in = &slide;
    window_object.transform().set_local_scale(glm::vec3(0.3f));  // its appear starts small

    ui.label("title", window_object, {0.0f, 255.0f}, {440.0f, 60.0f}, "Chest points", 44.0f);
    // Indexed by part type, like score_board below: the order must match the part types, and there
    // must be a name for each type below part_count, or the loop reads past the end.
    const char* names[] = {"Score", "Normal bonus", "Hard bonus", "Highscore bonus", "Video"};
    // The parts that come take the rows from the top, in the order they come.
    window.first_row_y = 185.0f * k;
    // The same 185 and 52 as in the loop below, in canvas units. Change them in both places, or
    // the rows will be moved to other spots than the ones they were built on.
    window.row_step = 52.0f * k;
    for (int type = 0; type < Chest_progress_window::part_count; ++type) {
        // Types 0 to 4 start at 185, 133, 81, 29 and -23. These are only the starting places,
        // since a part that does not come leaves no gap.
        const float y = 185.0f - 52.0f * static_cast<float>(type);
        Game_object& row = ui.element("part", window_object, {0.0f, y}, {420.0f, 48.0f});
        ui.label("name", row, {-90.0f, 0.0f}, {240.0f, 48.0f}, names[type], 30.0f).alignment =
            platform::Text_alignment::middle_left;
        auto& part = row.add<Chest_points_line>();
        part.points_display = &ui.label("points", row, {140.0f, 0.0f}, {120.0f, 48.0f}, "", 32.0f);
        part.points_display->alignment = platform::Text_alignment::middle_right;
        row.set_active(false);
        // Pushed in type order, so a part's index in score_board is its type.
        window.score_board.push_back(&part);
    }

    constexpr float bar_width = 340.0f;
    ui.image("bar_frame", window_object, {-40.0f, -120.0f}, {bar_width + 24.0f, 56.0f},
             "ui_bar_frame", true);
    // The fill is anchored by its left edge and starts with no width, so widening it moves only
    // the right end. It runs from -210 to 130, which leaves 12 units of frame at each side.
    platform::Image& fill = ui.image("bar_fill", window_object, {-40.0f - bar_width / 2, -120.0f},
                                     {0.0f, 36.0f}, "ui_bar_fill", true, {0.0f, 0.5f});
    window.bar_fill = &fill.transform();
    // The width of a full bar in canvas units, matching the fill's own rectangle; without k the
    // bar would stop at the wrong place.
    window.full_fill_value = bar_width * k;

    // Used again for the returned world point, so the chest and that point stay together. The
    // chest is 90 wide and its left edge is at 130, exactly where a full bar ends.
    const vec2 chest_spot{175.0f, -115.0f};
    platform::Image& chest =
        ui.image("chest", window_object, chest_spot, {90.0f, 90.0f}, "chest_closed");
    window.chest_image = &chest.game_object().add<Pop>();
    window.chest_image->limited_time = false;
    // Sits 30 right of and 35 above the chest's centre, on its upper right corner, and is made
    // after the chest so it draws over it.
    platform::Image& counter =
        ui.image("chest_counter", window_object, {205.0f, -80.0f}, {44.0f, 44.0f}, "ui_counter");
    window.new_chest_counter = &counter.game_object().add<Pop>();
    window.new_chest_counter->limited_time = false;
    window.new_chest_counter_number =
        &ui.label("number", counter.game_object(), {0.0f, 0.0f}, {44.0f, 44.0f}, "", 26.0f, white);
    counter.game_object().set_active(false);

    // The leave buttons: play again, or to the chests (with the new-chests marker).
    Game_object& buttons = ui.element("buttons", window_object, {0.0f, -230.0f}, {440.0f, 100.0f});
    // One canvas group holds both buttons, so they fade in together. Each is 190 wide and centred
    // 105 from the middle, leaving a gap of 20 between them.
    window.buttons = &buttons.add<Fade_in_button>();
    window.buttons->group = &buttons.add<platform::Canvas_group>();
    Press_button& replay = caption_button(ui, "replay", buttons, {-105.0f, 0.0f}, {190.0f, 90.0f},
                                          "ui_button", "Again");
    window.button_window->button = replay.button;
    // This button shows a picture instead of a caption, so its symbol is set by hand below, once
    // the icon exists.
    Press_button& to_chests =
        ui.button("to_chests", buttons, {105.0f, 0.0f}, {190.0f, 90.0f}, "ui_button_purple");
    platform::Image& chest_icon =
        ui.image("symbol", to_chests.game_object(), {0.0f, 4.0f}, {70.0f, 70.0f}, "chest_open");
    to_chests.symbol = &chest_icon.transform();
    auto& marker = to_chests.game_object().add<New_chests_marker>();
    platform::Image& badge = ui.chest_count_badge(to_chests.game_object(), {80.0f, 40.0f}, 44.0f);
    marker.new_chests = &badge.transform();
    auto& blink = chest_icon.game_object().add<Child_image_blink>();
    blink.blink = &chest_icon;
    // The blink does not begin when the button appears; the marker holds it through its symbol
    // pointer.
    blink.start_on_enable = false;
    blink.animation.keyframe_times = {6, 6, 6, 6};
    marker.symbol = &blink;
    window.chest_screen_button = &to_chests;
    buttons.set_active(false);

    // The rewarded video's offer: doubles the chest points of the match.
    Game_object& reward = ui.element("reward", window_object, {0.0f, -355.0f}, {440.0f, 90.0f});
    window.reward = &reward.add<Fade_in_button>();
    window.reward->group = &reward.add<platform::Canvas_group>();
    Press_button& video = caption_button(ui, "video", reward, {0.0f, 0.0f}, {400.0f, 80.0f},
                                         "ui_button", "Watch a video: double points", 24.0f);
    window.reward_button = video.button;
    reward.set_active(false);

    window.pop = &game_sound(scene, "chest_pop_sound", "appear", 0.6f);
    window.bar = &game_sound(scene, "bar_sound", "bar_fill_loop", 0.5f);
    // The bar can take any length of time to fill, so the sound repeats until it is stopped.
    window.bar->audio->loop = true;
    window.wait.keyframe_times = {8, 6};
    window.chest_pop.keyframe_times = {6, 6};
    window_object.set_active(false);
    // The point is worked out from the layout at full size, so the small starting scale of the
    // window does not shift it.
    return {&window, world_of(chest_spot)};
}
