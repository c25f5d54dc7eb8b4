#include "content/menu_scene.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/scene_basics.h"
#include "content/board_overlay.h"
#include "content/settings_window.h"
#include "content/startup.h"
#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/child_image_blink.h"
#include "frontend/credits_pages.h"
#include "frontend/difficulty_button.h"
#include "frontend/fader.h"
#include "frontend/menu.h"
#include "frontend/new_chests_marker.h"
#include "frontend/new_rackets_marker.h"
#include "frontend/pop.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/text.h"

namespace {

using glm::vec2;
using glm::vec4;
using platform::Game_object;
using ui_colors::cream;
using ui_colors::night;
using ui_colors::white;

/// The menu is laid out in units of a 540-wide phone.
constexpr float k = Global_settings::reference_width / 540.0f;

/// The background: taller than the tallest screen (9:21) and wide enough that its slide
/// (Menu::move_background, from the centre to the right) never shows an edge on a 3:4 one.
constexpr vec2 background_size{2700.0f, 1290.0f};
constexpr float logo_y = 298.0f;
constexpr float play_y = -250.0f;
constexpr float difficulty_window_y = -5.0f;
/// Difficulty rows in the window, top to bottom, and the widths of the highlight behind
/// each label.
constexpr float row_y[3] = {62.0f, -32.0f, -126.0f};
constexpr vec2 row_size{360.0f, 84.0f};
constexpr float label_x = 12.0f;
constexpr float highlight_width[3] = {136.0f, 186.0f, 130.0f};
constexpr float highlight_height = 58.0f;
/// The round buttons along the bottom edge.
constexpr float round_size = 92.0f;
constexpr float bottom_bar_lift = 36.0f;
/// The settings window's content element (what build_settings_content fills).
constexpr vec2 settings_content_size{440.0f, 560.0f};

const char* const difficulty_names[3] = {"Easy", "Normal", "Hard"};
const char* const difficulty_symbols[3] = {"diffi_easy", "diffi_normal", "diffi_hard"};
/// How a locked difficulty opens, by the highest one open so far: a match on the one before
/// it reaching round 5 opens it, so hard asks for normal first while normal is locked too.
const std::vector<std::string> unlock_tips[3] = {
    {},
    {"Reach round 5 on Easy"},
    {"Reach round 5 on Easy,\nthen on Normal", "Reach round 5 on Normal"}};
/// The names on the raised purple face, and on the gray face of a locked difficulty, where
/// night would read at under 2:1.
constexpr vec4 label_color = night;
constexpr vec4 locked_label_color = cream;

/// A strip of the screen pinned to its top (edge 1) or bottom (edge 0), centred across.
Game_object& edge_bar(platform::Scene& scene, Game_object& parent, const char* name, float edge,
                      float inset) {
    Game_object& bar = scene.create(name, &parent.transform());
    platform::Rect_data& rect = bar.transform().rect;
    rect.anchor_min = rect.anchor_max = {0.5f, edge};
    rect.pivot = {0.5f, 0.5f};
    rect.anchored_position = {0.0f, (edge > 0.5f ? -inset : inset) * k};
    rect.size_delta = vec2(540.0f, round_size) * k;
    return bar;
}

/// An invisible rect that takes presses (a hit area, or a blocker under a window).
platform::Image& hit_area(Game_object& object) {
    auto& area = object.add<platform::Image>();
    area.color = {0.0f, 0.0f, 0.0f, 0.0f};
    area.raycast_target = true;
    return area;
}

/// A glow over a button that its Child_image_blink (on the button) fades in and out.
Child_image_blink& add_glow(Ui_builder& ui, Press_button& button, vec2 size) {
    platform::Image& glow = ui.image("glow", button.game_object(), {0.0f, 0.0f}, size + vec2(16.0f),
                                     "ui_frame_glow", true);
    glow.color = ui_colors::gold;
    glow.game_object().set_active(false);
    auto& blink = button.game_object().add<Child_image_blink>();
    blink.blink = &glow;
    blink.start_on_enable = false;
    blink.animation.keyframe_times = {10, 8, 6, 12};
    return blink;
}

/// One difficulty row: hit area, raised and pressed looks with the symbol, lock and "new"
/// marker; the label, its highlight target and the tooltip go to their own layers of the
/// window, so the highlight can sit between the faces and the labels.
Difficulty_button& make_difficulty(Ui_builder& ui, int i, Game_object& rows, Game_object& labels,
                                   Game_object& tips) {
    const vec2 at{0.0f, row_y[i]};
    Game_object& row = ui.element(difficulty_names[i], rows, at, row_size);
    hit_area(row);
    auto& d = row.add<Difficulty_button>();
    d.button = &row.add<Button_state>();

    const float symbol_x = -row_size.x / 2 + 52.0f;
    platform::Image& down = ui.image("down", row, {0.0f, 0.0f}, row_size, "ui_button_down", true);
    ui.image("symbol", down.game_object(), {symbol_x, 0.0f}, {54.0f, 54.0f}, difficulty_symbols[i]);
    d.down = &down.game_object();
    d.up = &ui.image("up", row, {0.0f, 0.0f}, row_size, "ui_button_purple", true);
    d.up_symbol = &ui.image("symbol", d.up->game_object(), {symbol_x, 3.0f}, {54.0f, 54.0f},
                            difficulty_symbols[i]);
    d.lock_mark = &ui.image("lock", row, {row_size.x / 2 - 44.0f, 3.0f}, {52.0f, 52.0f}, "lock")
                   .game_object();
    d.unlock = &ui.image("new", row, {row_size.x / 2 - 10.0f, row_size.y / 2 - 6.0f},
                         {46.0f, 46.0f}, "ui_badge")
                    .game_object();

    Game_object& back = ui.element("text_background", labels, {label_x, row_y[i] + 3.0f},
                                   {highlight_width[i], highlight_height});
    d.text_background = &back.transform();
    d.label = &ui.label("label", labels, {label_x, row_y[i] + 3.0f}, {220.0f, 60.0f},
                        difficulty_names[i], 40.0f, label_color);
    d.label_color = label_color;
    d.locked_label_color = locked_label_color;

    if (i > 0) {
        platform::Image& tip =
            ui.image("tooltip", tips, {0.0f, row_y[i]}, {400.0f, 96.0f}, "ui_tip", true);
        d.unlock_tips = unlock_tips[i];
        d.tooltip_text = &ui.label("text", tip.game_object(), {0.0f, 0.0f}, {360.0f, 76.0f},
                                   d.unlock_tips.back().c_str(), 26.0f, cream);
        auto& pop = tip.game_object().add<Pop>();
        pop.leave_time = 75;  // frames
        tip.game_object().set_active(false);
        d.tooltip = &tip.game_object();
    }
    return d;
}

/// The difficulty window: title, the three rows, the highlight between the rows' faces and
/// their labels, and the tooltips over everything.
Slide_in& build_difficulty_window(Ui_builder& ui, Game_object& parent, Menu& menu,
                                  platform::Audio_source& pop_sound) {
    platform::Image& panel = ui.image("diffi_window", parent, {0.0f, difficulty_window_y},
                                      {420.0f, 350.0f}, "ui_panel", true);
    panel.raycast_target = true;
    Game_object& window = panel.game_object();
    ui.label("title", window, {0.0f, 130.0f}, {380.0f, 52.0f}, "Difficulty", 36.0f, night);
    Game_object& rows = ui.stretched("rows", window);
    platform::Image& highlight = ui.image("highlight", window, {label_x, row_y[0] + 3.0f},
                                          {highlight_width[0], highlight_height}, "ui_pill", true);
    highlight.color = ui_colors::gold;
    menu.real_text_background = &highlight.transform();
    Game_object& labels = ui.stretched("labels", window);
    Game_object& tips = ui.stretched("tooltips", window);
    for (int i = 0; i < 3; ++i)
        menu.difficulties.push_back(&make_difficulty(ui, i, rows, labels, tips));
    return ui.window(window, &pop_sound);
}

/// A round button along the bottom edge with an icon.
Press_button& round_button(Ui_builder& ui, const char* name, Game_object& bar, float x,
                           const char* face, const char* icon) {
    return ui.button(name, bar, {x, 0.0f}, {round_size, round_size}, face, icon);
}

/// A "new" marker on a round button's corner (inactive until its setup shows it).
platform::Image& corner_badge(Ui_builder& ui, Press_button& button) {
    platform::Image& badge =
        ui.image("new", button.game_object(), {round_size / 2 - 8.0f, round_size / 2 - 8.0f},
                 {40.0f, 40.0f}, "ui_badge");
    badge.game_object().set_active(false);
    return badge;
}

/// The settings window: a panel with its title, the content element that
/// build_settings_content fills, and its own close button.
Button_window& build_settings_window(platform::Scene& scene, Ui_builder& ui, Game_object& canvas,
                                     platform::Audio_source& pop_sound) {
    platform::Image& panel =
        ui.image("settings_window", canvas, {0.0f, 0.0f}, {480.0f, 800.0f}, "ui_panel", true);
    panel.raycast_target = true;
    Game_object& window = panel.game_object();
    platform::Text& title =
        ui.label("title", window, {0.0f, 350.0f}, {440.0f, 64.0f}, "Settings", 48.0f, night);
    Game_object& content = ui.element("content", window, {0.0f, 20.0f}, settings_content_size);
    build_settings_content(scene, content);
    if (auto* credits = content.get<Credits_pages>()) credits->title = &title;
    Press_button& close = ui.button("close", window, {0.0f, -330.0f}, {220.0f, 84.0f}, "ui_button");
    ui.caption(close, {200.0f, 60.0f}, "Close", 38.0f);
    auto& bundle = window.add<Button_window>();
    bundle.button = close.button;
    bundle.slide_in = &ui.window(window, &pop_sound);
    return bundle;
}

/// The quit question over a blocker that keeps presses from the menu beneath.
Slide_in& build_quit_window(Ui_builder& ui, Game_object& canvas, Menu& menu,
                            platform::Audio_source& pop_sound) {
    Game_object& root = ui.stretched("quit_window", canvas);
    hit_area(root);
    platform::Image& panel =
        ui.image("panel", root, {0.0f, 0.0f}, {420.0f, 280.0f}, "ui_panel", true);
    panel.raycast_target = true;
    ui.label("question", panel.game_object(), {0.0f, 62.0f}, {380.0f, 64.0f}, "Quit the game?",
             40.0f, night);
    // The answer asked for is the main action, on the right as on the game's other windows;
    // staying is the quiet one on the left.
    menu.quit_button =
        &ui.button("quit", panel.game_object(), {95.0f, -58.0f}, {170.0f, 84.0f}, "ui_button");
    ui.caption(*menu.quit_button, {150.0f, 60.0f}, "Quit", 36.0f);
    menu.stay_button = &ui.button("stay", panel.game_object(), {-95.0f, -58.0f}, {170.0f, 84.0f},
                                  "ui_button_purple");
    ui.caption(*menu.stay_button, {150.0f, 60.0f}, "Stay", 36.0f);
    // Keys and pads land on staying: a press at once must not quit.
    menu.stay_button->button->preferred_focus = true;
    return ui.window(root, &pop_sound);
}

}  // namespace

void build_menu_scene(platform::Scene& scene) {
    const Scene_basics basics = add_scene_basics(scene);
    // The menu's first start does the run's start-up itself (Menu::start).
    if (Game_object* startup = scene.find("startup")) startup->set_active(false);
    Game_object& canvas = basics.ui->game_object();

    Game_object& menu_object = scene.create("menu");
    Menu& menu = menu_object.add<Menu>();
    menu.run_start_up = &Startup::run_once;
    menu.fader = basics.fader;

    platform::Audio_source& press =
        ui_sound_source(scene, "menu_button_sound", "button_press", 0.7f);
    ui_sound_source(scene, "second_sound", "button_release", 0.7f, &press.game_object());
    Sound_player& button_sound = press.game_object().add<Sound_player>();
    platform::Audio_source& pop_sound = ui_sound_source(scene, "menu_window_sound", "appear", 0.6f);
    platform::Audio_source& radio = ui_sound_source(scene, "radio_sound", "pling1", 0.6f);
    menu.Radio_sound = &radio.game_object().add<Sound_player>();

    Ui_builder ui(scene, k);
    ui.button_sound = &button_sound;
    ui.symbol_rest = 3.0f;
    ui.symbol_sink = 3.0f;

    // The background dims with the fader's materials behind the menu's buttons.
    platform::Image& background =
        ui.image("background", canvas, {0.0f, 0.0f}, background_size, "menu_background", true);
    background.material = std::make_shared<platform::Material>("menu_background");
    Fader::Mat_to_fade dim;
    dim.property = platform::Material::main_color_name;
    dim.id = platform::Material::main_color_id();
    dim.mat = background.material;
    basics.fader->mats.push_back(dim);
    menu.background = &background.transform();

    platform::Image& logo = ui.image("logo", canvas, {0.0f, logo_y}, {420.0f, 210.0f}, "menu_logo");
    ui.label("title", logo.game_object(), {0.0f, -17.0f}, {380.0f, 100.0f}, "Spookball", 64.0f,
             cream);
    auto& logo_pop = logo.game_object().add<Pop>();
    logo_pop.limited_time = false;
    logo_pop.start_on_enable = false;  // the menu starts it when it shows the logo
    logo.game_object().set_active(false);
    menu.logo = &logo;
    menu.logo_animation = &logo_pop;

    Game_object& buttons = ui.stretched("buttons", canvas);
    menu.fade_group = &buttons.add<platform::Canvas_group>();

    menu.play = &ui.button("play", buttons, {0.0f, play_y}, {320.0f, 124.0f}, "ui_button");
    ui.caption(*menu.play, {280.0f, 90.0f}, "Play", 64.0f);
    menu.play_blink = &add_glow(ui, *menu.play, {320.0f, 124.0f});
    menu.difficulty_window = &build_difficulty_window(ui, buttons, menu, pop_sound);

    Game_object& bottom = edge_bar(scene, buttons, "bottom_bar", 0.0f, bottom_bar_lift + 46.0f);
    menu.music =
        &round_button(ui, "music", bottom, -208.0f, "ui_button_purple", "ui_icon_note_off");
    menu.music->toggle_mode = true;
    menu.music->down_symbol_sprite = Ui_builder::sprite("ui_icon_note");
    menu.tutorial =
        &round_button(ui, "tutorial", bottom, -104.0f, "ui_button_purple", "ui_icon_tutorial");
    menu.closet_button = &round_button(ui, "closet", bottom, 0.0f, "ui_button", "ui_icon_closet");
    auto& rackets = menu.closet_button->game_object().add<New_rackets_marker>();
    rackets.new_rackets = &corner_badge(ui, *menu.closet_button).game_object();
    rackets.symbol = &add_glow(ui, *menu.closet_button, {round_size, round_size});
    menu.open_chest_button =
        &round_button(ui, "chest", bottom, 104.0f, "ui_button", "chest_closed");
    auto& chests = menu.open_chest_button->game_object().add<New_chests_marker>();
    platform::Image& count =
        ui.chest_count_badge(menu.open_chest_button->game_object(),
                             {round_size / 2 - 8.0f, round_size / 2 - 8.0f}, 40.0f);
    chests.new_chests = &count.transform();
    chests.symbol = &add_glow(ui, *menu.open_chest_button, {round_size, round_size});
    menu.boards = &round_button(ui, "boards", bottom, 208.0f, "ui_button_purple", "ui_icon_boards");

    Game_object& top = edge_bar(scene, buttons, "top_bar", 1.0f, 70.0f);
    menu.settings =
        &round_button(ui, "settings", top, 208.0f, "ui_button_purple", "ui_icon_settings");

    menu.settings_window = &build_settings_window(scene, ui, canvas, pop_sound);
    menu.quit_window = &build_quit_window(ui, canvas, menu, pop_sound);
    // Over everything else: the boards button's overlay.
    build_board_overlay(scene, canvas);
}

void register_menu_scene(platform::Scene_manager& scenes) {
    scenes.register_scene("menu", build_menu_scene);
}
