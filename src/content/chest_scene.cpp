// The chest screen: a big closed chest in the middle, the racket it gives above it, the
// gold-dot row between them, and the ways back to the menu and on to the collection.

#include "content/chest_scene.h"

#include <string>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/effects_scene.h"
#include "content/game_parts.h"
#include "content/scene_basics.h"
#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "effects/hit_effect.h"
#include "frontend/sparkle.h"
#include "frontend/button_state.h"
#include "frontend/child_image_blink.h"
#include "frontend/fade_in.h"
#include "frontend/fade_in_button.h"
#include "frontend/back_key.h"
#include "frontend/fader.h"
#include "frontend/new_rackets_marker.h"
#include "frontend/pop.h"
#include "frontend/pulse.h"
#include "frontend/press_button.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/color_gradient.h"
#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/particle_system.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "progression/chest_progress_window.h"
#include "progression/chest_screen.h"
#include "progression/gold_dots.h"
#include "progression/racket_item.h"

namespace {

using glm::vec2;
using glm::vec4;
using platform::Game_object;

/// Laid out in units of a 540-wide phone; the content stays within 540 x 960 around the
/// screen's centre, the title and the buttons keep to the screen's top and bottom edges.
constexpr float k = Global_settings::reference_width / 540.0f;

// Where things sit (540 units, y up from the screen's centre).
constexpr vec2 display_spot{0.0f, 215.0f};  // the racket on show
constexpr float display_angle = -14.0f;
constexpr vec2 racket_size{120.0f, 240.0f};
constexpr vec2 racket_start{0.0f, -150.0f};  // inside the chest
constexpr float racket_start_angle = 40.0f;
constexpr float chest_bottom = -250.0f;
constexpr vec2 chest_size{250.0f, 250.0f};
constexpr vec2 chest_centre{0.0f, chest_bottom + 125.0f};
constexpr float dots_y = 50.0f;
constexpr int dot_count = 7;

/// The world point under a spot of the layout (the canvas centre is the camera's).
glm::vec3 world_of(vec2 spot) {
    return {spot.x * k / ui_units_per_world_unit,
            Global_settings::camera_y + spot.y * k / ui_units_per_world_unit, 0.0f};
}

/// An element that keeps to one edge of the screen (y_anchor 1 top, 0 bottom), as wide as
/// the layout, offset inwards by inset.
Game_object& edge_bar(platform::Scene& scene, Game_object& canvas, const char* name, float y_anchor,
                      float inset, float height) {
    Game_object& bar = scene.create(name, &canvas.transform());
    platform::Rect_data& rect = bar.transform().rect;
    rect.anchor_min = rect.anchor_max = {0.5f, y_anchor};
    rect.pivot = {0.5f, 0.5f};
    rect.anchored_position = {0.0f, (y_anchor > 0.5f ? -inset : inset) * k};
    rect.size_delta = vec2(540.0f, height) * k;
    return bar;
}

/// The gold sparks that trail the racket while it jumps out.
platform::Particle_system& racket_sparks(platform::Scene& scene) {
    Game_object& object = scene.create("racket_particles");
    auto& particles = object.add<platform::Particle_system>();
    particles.sprite = platform::Engine::get().renderer().atlas().find("star");
    particles.start_size = 0.42f;
    particles.start_lifetime = 0.55f;
    particles.start_speed = 1.4f;
    particles.drag = 2.0f;
    particles.emission_rate = 45.0f;
    particles.play_on_awake = false;
    particles.world_space = true;
    particles.sorting_layer = platform::Sorting_layer::effect;
    particles.size_over_lifetime = platform::Curve{{0.0f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.2f}};
    particles.color_over_lifetime = platform::Color_gradient{
        {0.0f, vec4(1.0f)}, {0.6f, vec4(1.0f)}, {1.0f, vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    return particles;
}

}  // namespace

Chest_screen& build_chest_scene(platform::Scene& scene) {
    const Scene_basics basics = add_scene_basics(scene);
    Game_object& canvas = basics.ui->game_object();

    platform::Audio_source& press = ui_sound_source(scene, "button_sound", "button_press", 0.7f);
    ui_sound_source(scene, "second_sound", "button_release", 0.7f, &press.game_object());
    Sound_player& button_sound = press.game_object().add<Sound_player>();

    Ui_builder ui(scene, k);
    ui.button_sound = &button_sound;
    ui.symbol_rest = 4.0f;
    ui.symbol_sink = 4.0f;

    // Everything that moves is measured in this centred element.
    Game_object& stage = ui.element("stage", canvas, {0.0f, 0.0f}, {540.0f, 960.0f});
    auto& screen = stage.add<Chest_screen>();
    screen.ui_space = &stage.transform();
    screen.ui_space_world = {0.0f, Global_settings::camera_y};
    screen.ui_units_per_world_unit = ui_units_per_world_unit;
    screen.fader = basics.fader;
    scene.create("back_key").add<Back_key>().fader = basics.fader;

    // The screen has no world to dim behind windows: its world holds only the light and the
    // sparks, which must shine in full while the UI shows.
    basics.fader->mats.clear();
    // A soft light behind the racket on show, breathing slowly; in the world, under the
    // sparks.
    Game_object& glow = scene.create("glow");
    glow.transform().set_position(world_of(display_spot));
    glow.add<Pulse>().factor = 0.04f;
    Game_object& light = scene.create("light", &glow.transform());
    light.transform().set_local_scale(glm::vec3(2.1f));  // drawn large from a small picture
    auto& glow_sprite = light.add<platform::Sprite_renderer>();
    glow_sprite.sprite = platform::Engine::get().renderer().atlas().find("chest_glow");
    glow_sprite.sorting_layer = platform::Sorting_layer::floor;
    screen.glow = &glow;

    // In the light's place while there is nothing to open or show: how chests are earned.
    Game_object& note = ui.element("empty_note", stage, display_spot, {480.0f, 200.0f});
    screen.empty_note_text =
        &ui.label("text", note, {0.0f, 0.0f}, {480.0f, 200.0f}, "", 34.0f, ui_colors::cream);
    screen.empty_note_text->line_spacing = 1.15f;
    screen.no_chest_note = "No chest to open.\nEvery " +
                           std::to_string(Chest_progress_window::whole_bar_fill) +
                           " points you score\nin matches earns one!";
    screen.complete_note = "Every racket is yours,\ngold ones too!";
    note.set_active(false);
    screen.empty_note = &note;

    // The racket's display place and final angle (nothing drawn).
    Game_object& display = ui.element("second_racket_pos", stage, display_spot, racket_size);
    display.transform().set_local_euler_angles({0.0f, 0.0f, display_angle});
    screen.second_racket_pos = &display.transform();

    // The gold-dot row on a light chip, so the empty dots show.
    Game_object& unlock = ui.element("unlock_parent", stage, {0.0f, dots_y}, {400.0f, 64.0f});
    auto& unlock_group = unlock.add<platform::Canvas_group>();
    auto& unlock_fade = unlock.add<Fade_in_button>();
    unlock_fade.group = &unlock_group;
    unlock_fade.frames = 6;
    ui.image("chip", unlock, {0.0f, 0.0f}, {400.0f, 64.0f}, "ui_pill", true).color =
        ui_colors::cream;
    Game_object& row = ui.element("golddots", unlock, {0.0f, 0.0f}, {380.0f, 50.0f});
    auto& dots = row.add<Gold_dots>();
    for (int i = 0; i < dot_count; ++i) {
        const float x = (static_cast<float>(i) - (dot_count - 1) * 0.5f) * 52.0f;
        dots.gold_dots.push_back(&ui.image("dot", row, {x, 0.0f}, {42.0f, 42.0f}, "gold_dot"));
    }
    unlock.set_active(false);
    screen.unlock_parent = &unlock;
    screen.gold_dots = &dots;

    // The closed chest rocks on its bottom edge.
    Game_object& chest_rect =
        ui.element("chest_rect", stage, {0.0f, chest_bottom}, chest_size, {0.5f, 0.0f});
    screen.chest_rect = &chest_rect.transform();
    platform::Image& chest =
        ui.image("chest", chest_rect, {0.0f, 0.0f}, chest_size, "chest_closed");
    chest.raycast_target = true;
    screen.chest_image = &chest;
    screen.chest = &chest.game_object().add<Button_state>();
    chest.game_object().add<Fade_in>().delay = false;
    platform::Image& lock =
        ui.image("chest_lock", chest_rect, {0.0f, -18.0f}, {120.0f, 120.0f}, "lock");
    lock.game_object().set_active(false);
    screen.chest_lock = &lock.game_object();

    // The chests left, on a chip under the chest.
    platform::Image& count_chip = ui.image("count_chip", stage, {0.0f, chest_bottom - 42.0f},
                                           {160.0f, 60.0f}, "ui_pill", true);
    count_chip.color = ui_colors::cream;
    ui.image("count_icon", count_chip.game_object(), {-42.0f, 2.0f}, {46.0f, 46.0f},
             "chest_closed");
    screen.chests_number = &ui.label("chests_number", count_chip.game_object(), {24.0f, 0.0f},
                                     {90.0f, 56.0f}, "0", 40.0f);

    // The racket that jumps out, drawn behind the opened chest so it rises out of it.
    platform::Image& racket = ui.image("racket", stage, racket_start, racket_size, "racket_1");
    racket.transform().set_local_euler_angles({0.0f, 0.0f, racket_start_angle});
    auto& racket_fade = racket.game_object().add<Fade_in>();
    racket_fade.delay = false;
    auto& racket_pop = racket.game_object().add<Pop>();
    racket_pop.limited_time = false;
    Game_object& sparkle_point =
        ui.element("bling_racket", racket.game_object(), {34.0f, 84.0f}, {10.0f, 10.0f});
    sparkle_point.set_active(false);
    racket.game_object().set_active(false);
    screen.racket = &racket.transform();
    screen.sparkle_racket = &sparkle_point;

    platform::Image& open = ui.image("chest_open", stage, chest_centre, chest_size, "chest_open");
    open.transform().set_local_scale(glm::vec3(1.12f));
    open.game_object().set_active(false);
    screen.chest_open = &open;
    screen.chest_open_rect = &open.transform();

    // The sparkle over the racket or the dot just filled.
    platform::Image& sparkle_image =
        ui.image("bling", stage, {0.0f, 0.0f}, {105.0f, 105.0f}, "chest_sparkle");
    auto& sparkle = sparkle_image.game_object().add<Sparkle>();
    sparkle.angle = 120.0f;
    sparkle.animation.keyframe_times = {5, 9};
    sparkle.transform().set_local_scale(glm::vec3(0.0f));
    sparkle.game_object().set_active(false);
    screen.sparkle = &sparkle;

    // Top: the title. Bottom: home and the collection (with its marker of unseen rackets).
    Game_object& top = edge_bar(scene, canvas, "top_bar", 1.0f, 80.0f, 110.0f);
    ui.label("title", top, {0.0f, 0.0f}, {480.0f, 100.0f}, "Chests", 76.0f, ui_colors::gold);

    Game_object& bottom = edge_bar(scene, canvas, "bottom_bar", 0.0f, 78.0f, 100.0f);
    Press_button& home = ui.button("home", bottom, {-140.0f, 0.0f}, {180.0f, 96.0f},
                                   "ui_button_purple", "ui_icon_home");
    screen.home = home.button;
    Press_button& closet =
        ui.button("closet", bottom, {140.0f, 0.0f}, {180.0f, 96.0f}, "ui_button");
    platform::Image& closet_icon =
        ui.image("symbol", closet.game_object(), {0.0f, 4.0f}, {36.0f, 72.0f}, "racket_2");
    closet_icon.transform().set_local_euler_angles({0.0f, 0.0f, -30.0f});
    closet.symbol = &closet_icon.transform();
    auto& marker = closet.game_object().add<New_rackets_marker>();
    platform::Image& badge =
        ui.image("new_rackets", closet.game_object(), {76.0f, 40.0f}, {46.0f, 46.0f}, "ui_badge");
    badge.game_object().set_active(false);
    marker.new_rackets = &badge.game_object();
    // While a racket waits to be seen, a spark blinks over the button's racket.
    platform::Image& shine =
        ui.image("shine", closet.game_object(), {-30.0f, 26.0f}, {40.0f, 40.0f}, "chest_sparkle");
    shine.game_object().set_active(false);
    auto& blink = closet.game_object().add<Child_image_blink>();
    blink.blink = &shine;
    blink.start_on_enable = false;
    blink.animation.keyframe_times = {6, 6, 6, 6};
    marker.symbol = &blink;
    screen.closet_button = closet.button;

    // Effects (world objects under the UI's centre) and sounds.
    screen.particles = &racket_sparks(scene);
    Hit_effect& burst = build_hit_effect(scene, false);
    burst.game_object().name = "chest_burst";
    burst.transform().set_position(world_of(chest_centre + vec2(0.0f, 30.0f)));
    screen.hit_effect = &burst;
    screen.chest_open_sound = &game_sound(scene, "chest_open_sound", "chest_open", 0.8f);
    screen.good_sound = &game_sound(scene, "good_sound", "good", 0.7f);

    // Tuning, in 540 units scaled to the canvas's.
    screen.jump_height = 430.0f * k;
    screen.hover_height = 12.0f * k;
    screen.discard_vector = vec2(330.0f, -420.0f) * k;
    screen.discard_angle = 70.0f;
    screen.wiggle_max_angle = 9.0f;
    screen.wiggle_interval = 26.0f;
    screen.wiggle_damp = 0.14f;

    // Keyframes, frames of 1/30 s.
    screen.open_animation.keyframe_times = {11, 10, 8};
    screen.racket_animation.keyframe_times = {21};
    screen.gold_dot_animation.keyframe_times = {8, 8, 12};
    screen.gold_unlock_animation.keyframe_times = {12, 8, 12};
    screen.reset_animation.keyframe_times = {18};
    screen.wiggle.keyframe_times = {28, 4, 36};
    screen.wiggle.looping = true;
    screen.hover.keyframe_times = {54};
    screen.hover.looping = true;
    screen.discard_chest.keyframe_times = {14};
    return screen;
}

void register_chest_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(chest_scene_name,
                          [](platform::Scene& scene) { build_chest_scene(scene); });
}
