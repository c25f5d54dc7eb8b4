// The settings window's controls: the two volumes, the screen-shake, pad-rumble and
// fullscreen switches, and the credits panel.

#include "content/settings_window.h"

#include <string>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/credits_pages.h"
#include "frontend/record_switch.h"
#include "frontend/press_button.h"
#include "frontend/volume_bar.h"
#include "platform/assets.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "progression/records.h"
#include "progression/player_settings.h"

namespace {

using glm::vec2;
using platform::Game_object;

/// Laid out in units of a 540-wide screen, inside the 440 x 560 content element.
constexpr float k = Global_settings::reference_width / 540.0f;
// Left edge of the row titles. left_label centres a 260-wide label at row_left + 130 = -70, so it
// spans -200 to 60.
constexpr float row_left = -200.0f;
/// The knob's travel along the 400-wide bar.
constexpr float travel = 360.0f;

platform::Text& left_label(Ui_builder& ui, Game_object& parent, float y, const char* text) {
    platform::Text& t =
        ui.label("name", parent, {row_left + 130.0f, y}, {260.0f, 50.0f}, text, 30.0f);
    t.alignment = platform::Text_alignment::middle_left;
    return t;
}

// Builds one volume row: the title and percentage above, the bar below. The Volume_bar gets
// pointers to the parts and to the record, so the record must outlive the window; the static ones
// of Records do.
void volume_row(Ui_builder& ui, Game_object& parent, const char* name, float y, const char* title,
                Record& record) {
    Game_object& row = ui.element(name, parent, {0.0f, y}, {440.0f, 110.0f});
    left_label(ui, row, 28.0f, title);
    platform::Text& percent = ui.label("percent", row, {140.0f, 28.0f}, {120.0f, 50.0f}, "", 28.0f);
    percent.alignment = platform::Text_alignment::middle_right;

    // The hit area is taller than the bar, so a thumb need not land on it exactly.
    platform::Image& hit =
        ui.image("bar", row, {0.0f, -22.0f}, {440.0f, 72.0f}, "ui_bar_frame", true);
    // Alpha 0 hides this picture, while raycast_target keeps it as the area that takes the
    // pointer. The visible frame is a separate child.
    hit.color.w = 0.0f;
    hit.raycast_target = true;
    Game_object& bar = hit.game_object();
    auto& button = bar.add<Button_state>();
    button.slider = true;
    // The frame is 40 wider than the travel, 20 at each end. At full volume the knob's centre is
    // at 180 and its edge at 210: past the frame's 200, but inside the hit area's 220.
    ui.image("frame", bar, {0.0f, 0.0f}, {travel + 40.0f, 44.0f}, "ui_bar_frame", true);
    // The pivot is on the left edge and the width starts at 0, so the fill grows rightwards from
    // -180, where the knob's travel begins.
    platform::Image& fill = ui.image("fill", bar, {-travel / 2.0f, 0.0f}, {0.0f, 26.0f},
                                     "ui_bar_fill", true, {0.0f, 0.5f});
    platform::Image& knob = ui.image("knob", bar, {0.0f, 0.0f}, {60.0f, 60.0f}, "ui_knob");

    auto& slider = bar.add<Volume_bar>();
    slider.button = &button;
    slider.track = &bar.transform();
    slider.fill = &fill.transform();
    slider.knob = &knob.transform();
    slider.percent_label = &percent;
    slider.record = &record;
    // The builder was given k for the sizes passed to it, but this value goes straight to the
    // slider, so it is scaled by hand.
    slider.travel = travel * k;
}

// Builds one on/off row, bound to its record by a Record_switch. on_change may be null, for
// settings that need no further action when they change.
void switch_row(Ui_builder& ui, Game_object& parent, const char* name, float y, const char* title,
                Record& record, void (*on_change)()) {
    Game_object& row = ui.element(name, parent, {0.0f, y}, {440.0f, 80.0f});
    left_label(ui, row, 0.0f, title);
    Press_button& toggle =
        ui.button("switch", row, {140.0f, 0.0f}, {150.0f, 72.0f}, "ui_button_purple");
    toggle.toggle_mode = true;
    // Pressed (on) shows the gold face, released (off) the purple one.
    toggle.down_sprite = Ui_builder::sprite("ui_button");
    platform::Text& caption = ui.caption(toggle, {150.0f, 60.0f}, "", 28.0f);
    auto& bound = toggle.game_object().add<Record_switch>();
    bound.button = &toggle;
    bound.caption = &caption;
    bound.record = &record;
    bound.on_change = on_change;
}

// Builds the credits panel beside the controls, under the same content element, so that one can
// take the other's place. The controls and the opening button must exist already, as the
// Credits_pages is wired to both.
void build_credits(Ui_builder& ui, Game_object& content, Game_object& controls, Press_button& open,
                   const std::string& credits_file) {
    Game_object& panel = ui.element("credits", content, {0.0f, 0.0f}, {440.0f, 560.0f});
    platform::Text& text = ui.label("text", panel, {0.0f, 55.0f}, {430.0f, 430.0f}, "", 21.0f);
    text.alignment = platform::Text_alignment::top_center;
    platform::Text& page = ui.label("page", panel, {0.0f, -185.0f}, {160.0f, 40.0f}, "", 22.0f);

    Press_button& prev = ui.button("prev", panel, {-160.0f, -238.0f}, {100.0f, 72.0f},
                                   "ui_button_purple", "ui_arrow");
    // One arrow picture serves both buttons; half a turn makes it point the other way.
    prev.symbol->set_local_euler_angles({0.0f, 0.0f, 180.0f});
    Press_button& next = ui.button("next", panel, {160.0f, -238.0f}, {100.0f, 72.0f},
                                   "ui_button_purple", "ui_arrow");
    Press_button& back = ui.button("back", panel, {0.0f, -238.0f}, {170.0f, 72.0f}, "ui_button");
    ui.caption(back, {170.0f, 60.0f}, "Back", 28.0f);

    // Added to content rather than to the panel, which is made inactive at the end of this
    // function.
    auto& credits = content.add<Credits_pages>();
    credits.open_button = open.button;
    credits.back = back.button;
    credits.prev = prev.button;
    credits.next = next.button;
    credits.controls = &controls;
    credits.panel = &panel;
    credits.text = &text;
    credits.page_label = &page;
    // The pages are read once, while the window is built, so a later change to the file does not
    // show in this window.
    Credits_pages::read_pages(credits_file, credits.pages);
    panel.set_active(false);
}

}  // namespace

std::string credits_path() {
    return platform::assets_dir() + "/credits.txt";
}

void build_settings_content(platform::Scene& scene, platform::Game_object& content) {
    build_settings_content(scene, content, credits_path());
}

// Does the work for both overloads. The sound player comes before the buttons, and the controls
// before the credits, which point back at them.
void build_settings_content(platform::Scene& scene, platform::Game_object& content,
                            const std::string& credits_file) {
    Ui_builder ui(scene, k);
    ui.symbol_rest = 3.0f;
    ui.symbol_sink = 2.0f;
    platform::Audio_source& press =
        ui_sound_source(scene, "settings_button_sound", "button_press", 0.7f, &content);
    // The release sound's source is a child of the press sound's object, the one that carries the
    // Sound_player.
    ui_sound_source(scene, "second_sound", "button_release", 0.7f, &press.game_object());
    ui.button_sound = &press.game_object().add<Sound_player>();

    Game_object& controls = ui.stretched("controls", content);
    // The rows stack without overlapping in a content element that reaches from 280 to -280. The
    // volume rows are 110 high, so this one covers 270 to 160 and the next 160 to 50; the 80-high
    // switches follow, the last ending at -194, and the credits button covers -200 to -276.
    volume_row(ui, controls, "sound", 215.0f, "Sound", Records::sound_volume);
    volume_row(ui, controls, "music", 105.0f, "Music", Records::music_volume);
    switch_row(ui, controls, "shake", 10.0f, "Screen shake", Records::screen_shake, nullptr);
    switch_row(ui, controls, "rumble", -72.0f, "Pad rumble", Records::rumble, nullptr);
    // Where there are no window modes the row is left out, and its place stays empty because the
    // other rows have fixed positions.
    if (Player_settings::has_window_modes)
        switch_row(ui, controls, "fullscreen", -154.0f, "Fullscreen", Records::fullscreen,
                   Player_settings::apply_fullscreen);
    Press_button& credits =
        ui.button("credits_button", controls, {0.0f, -238.0f}, {240.0f, 76.0f}, "ui_button");
    ui.caption(credits, {240.0f, 60.0f}, "Credits", 30.0f);
    build_credits(ui, content, controls, credits, credits_file);
}
