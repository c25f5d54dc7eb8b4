#include "content/hud.h"

#include <string>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/scene_basics.h"
#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/child_image_blink.h"
#include "frontend/fade_in.h"
#include "frontend/plus_one_animation.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/pulse.h"
#include "frontend/press_button.h"
#include "frontend/score_drop_animation.h"
#include "frontend/slide_in.h"
#include "frontend/message_window.h"
#include "match/ball_reserve_display.h"
#include "match/match.h"
#include "match/tutorial.h"
#include "effects/minus_half.h"
#include "match/ball_reserve_icon.h"
#include "match/pause_window.h"
#include "effects/plus_one.h"
#include "effects/pop_in_out.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"

namespace {

using glm::vec2;
using glm::vec4;
using platform::Game_object;

constexpr vec4 rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            1.0f};
}

const vec4 night = rgb(0x1d1b2e);
const vec4 cream = rgb(0xe9dcc9);
const vec4 gold = rgb(0xffc300);
const vec4 shirt = rgb(0xef476f);
const vec4 white = rgb(0xfefefe);
const vec4 strike_red = rgb(0xef233c);
/// Difficulty chips take the colours of the ghosts met most on each.
const vec4 chip_colors[3] = {rgb(0xcaffbf), rgb(0xbde0fe), rgb(0xff8fab)};
const char* const chip_names[3] = {"easy", "normal", "hard"};

/// Where a world height lies on the UI canvas, from its centre: the canvas centre is the
/// camera's, and the scaler keeps 520 units to a world unit on every screen.
constexpr float ui_y(float world_y) {
    return (world_y - Global_settings::camera_y) * ui_units_per_world_unit;
}

// Layout of the HUD band between the arena's top wall and the top of a 9:16 screen.
/// Outer edge of the top wall: the floor's top (6.2) and the 0.6 thick wall.
constexpr float arena_top = 6.8f;
constexpr float band_y = ui_y(arena_top + 1.1f);
constexpr float score_y = 120.0f;  // the rest relative to the band's centre
/// The score drops in from this far above its place after a point. At its highest its
/// rect's top stays under the screen's top edge even where the screen shows least above
/// the arena (9:16 and every wider shape: the camera keeps their height).
constexpr float score_drop = 150.0f;
constexpr float strike_y = -290.0f;
constexpr float strike_font = 430.0f;
constexpr float reserve_x = -2330.0f;
constexpr float reserve_icon = 350.0f;
constexpr float reserve_step = 390.0f;
constexpr int reserve_icons = 8;
constexpr float pause_x = 2620.0f;
constexpr float pause_size = 640.0f;

// Buttons: the face's lip is a fixed 65 units tall in sliced drawing.
constexpr float symbol_rest = 26.0f;
constexpr float symbol_sink = 47.0f;

/// The stick's hint, where the thumb first goes (world y, in the lower third).
constexpr float stick_hint_y = -9.6f;
/// Tips hang from just under the arena's bottom wall (its outer edge mirrors the top's),
/// in the band between it and the stick's hint: ghosts roam above it, the thumb works
/// below it. A two-line tip fits the band even at the largest point of its pop; the one
/// with a button pauses the game and reaches further down.
constexpr float tip_top = -arena_top - 0.05f;
constexpr float tip_height = 780.0f;
constexpr float tip_button_height = 900.0f;
constexpr float tip_font = 280.0f;
constexpr float caption_font = 340.0f;
/// The caption of the result screen's buttons that lead on.
constexpr float next_font = 520.0f;

/// A tinted chip with a word on it.
Game_object& make_chip(Ui_builder& ui, const char* name, Game_object& parent, vec2 centre,
                       vec2 size, const char* word, vec4 color) {
    platform::Image& pill = ui.image(name, parent, centre, size, "ui_pill", true);
    pill.color = color;
    ui.label("word", pill.game_object(), {0.0f, 0.0f}, size - vec2(120.0f, 60.0f), word,
             size.y * 0.56f, night);
    return pill.game_object();
}

platform::Sprite_renderer& world_sprite(platform::Scene& scene, const char* name,
                                        const char* sprite_name, vec2 position, int order) {
    Game_object& object = scene.create(name);
    object.transform().set_position({position.x, position.y, 0.0f});
    auto& renderer = object.add<platform::Sprite_renderer>();
    renderer.sprite = Ui_builder::sprite(sprite_name);
    renderer.sorting_layer = platform::Sorting_layer::overlay;
    renderer.sorting_order = order;
    return renderer;
}

/// The score, the strike marks, the ball reserve and the pause button, in the band above
/// the arena.
void build_top_bar(Ui_builder& ui, Game_object& ingame, Hud& hud, Match& match) {
    Game_object& bar = ui.element("top_bar", ingame, {0.0f, band_y}, {6136.0f, 1150.0f});
    hud.top_bar = &bar;

    platform::Text& score =
        ui.label("score", bar, {0.0f, score_y}, {2200.0f, 600.0f}, "0", 520.0f, cream);
    auto& drop = score.game_object().add<Score_drop_animation>();
    drop.offset = score_drop;
    drop.start_on_enable = false;  // started by each point
    drop.animation.keyframe_times = {24};
    score.game_object().set_active(false);  // the round banner shows it
    match.score_ui = &score;

    // Marks sit left to right from the row's origin; the row starts one mark left of the
    // centre so three marks are centred (the ball moves it further for six).
    Game_object& row =
        ui.element("strike_row", bar, {-strike_mark_spacing, strike_y}, {0.0f, 0.0f});
    hud.strike_row = &row;
    match.x_display.clear();
    for (int i = 0; i < 6; ++i) {
        const std::string name = "strike_" + std::to_string(i);
        platform::Text& mark =
            ui.label(name.c_str(), row, {static_cast<float>(i) * strike_mark_spacing, 0.0f},
                     {strike_font, strike_font * 1.2f}, "X", strike_font, strike_red);
        auto& pop = mark.game_object().add<Pop_in_out>();
        pop.image = &mark;
        mark.game_object().set_active(false);
        match.x_display.push_back(&pop);
    }
    match.x_display_position = row.transform().rect.anchored_position.x;

    // The ball-losing mark: a ball crossed out, centred over the row.
    Game_object& lost =
        ui.element("minus_full", bar, {0.0f, strike_y}, {strike_font * 2.0f, strike_font});
    ui.image("ball", lost, {-150.0f, 0.0f}, {strike_font * 0.9f, strike_font * 0.9f},
             "reserve_ball_full");
    ui.image("cross", lost, {150.0f, 0.0f}, {strike_font, strike_font}, "strike_x");
    match.minus_full = &lost.add<Pop_in_out>();
    lost.set_active(false);

    // The reserve: two rows of four balls, held halves solid, lost ones blinking away.
    Game_object& reserve = ui.element("ball_display", bar, {reserve_x, 0.0f},
                                      {reserve_step * 4.0f, reserve_step * 2.0f});
    auto& display = reserve.add<Ball_reserve_display>();
    display.match = &match;
    for (int i = 0; i < reserve_icons; ++i) {
        const std::string name = "ball_" + std::to_string(i);
        const vec2 at{(static_cast<float>(i % 4) - 1.5f) * reserve_step,
                      (i < 4 ? 0.5f : -0.5f) * reserve_step};
        platform::Image& half =
            ui.image(name.c_str(), reserve, at, {reserve_icon, reserve_icon}, "reserve_ball_half");
        platform::Image& full = ui.image("full", half.game_object(), {0.0f, 0.0f},
                                         {reserve_icon, reserve_icon}, "reserve_ball_full");
        auto& icon = half.game_object().add<Ball_reserve_icon>();
        icon.half = &half;
        icon.full = &full;
        display.ball_display.push_back(&icon);
    }
    reserve.set_active(false);  // the round banner shows it
    match.ball_display = &display;

    Press_button& pause = ui.button("pause", bar, {pause_x, 0.0f}, {pause_size, pause_size},
                                    "ui_button_purple", "ui_icon_pause");
    match.pause = pause.game_object().get<Button_state>();
}

/// The four tips of the guided match, the button that ends the strike lesson and the
/// pointer that shows the strike marks.
void build_tutorial(Ui_builder& ui, Game_object& root, Hud& hud, Match& match) {
    struct Tip {
        const char* name;
        const char* text;
        bool has_button;
    };
    const Tip tips[] = {
        {"tip_steer", "Touch and drag anywhere\nto run around", false},
        {"tip_swing", "Your racket swings by itself\nwhen the ball comes near", false},
        {"tip_walls", "Each wall hit is a strike.\nThe 4th one costs a ball!", true},
        {"tip_ghosts", "Hit the ghosts with the ball:\n25 points end a round", false},
    };
    const vec2 panel_size{5600.0f, tip_height};
    Tutorial& tutorial = match.game_object().add<Tutorial>();
    tutorial.match = &match;
    match.tutorial = &tutorial;
    for (const Tip& tip : tips) {
        const float height = panel_size.y + (tip.has_button ? tip_button_height : 0.0f);
        // Hung by its top edge, so its pop grows it downwards, away from the arena.
        platform::Image& panel = ui.image(tip.name, root, {0.0f, ui_y(tip_top)},
                                          {panel_size.x, height}, "ui_tip", true, {0.5f, 1.0f});
        Game_object& object = panel.game_object();
        ui.label("text", object, {0.0f, (height - panel_size.y) * 0.5f},
                 panel_size - vec2(500.0f, 100.0f), tip.text, tip_font, cream);
        if (tip.has_button) {
            Press_button& ok = ui.button("end_tutorial", object, {0.0f, -height * 0.5f + 500.0f},
                                         {2000.0f, 760.0f}, "ui_button", "ui_icon_play");
            tutorial.continue_button = ok.game_object().get<Button_state>();
        }
        auto& pop = object.add<Pop>();
        // The match makes the first three vanish when their lesson is learnt; the last one
        // goes by itself.
        pop.limited_time = &tip == &tips[3];
        pop.leave_time = 150;
        object.transform().set_local_scale(glm::vec3(pop.start_scale));
        object.set_active(false);
        tutorial.tips.push_back(&pop);
    }

    // The pointer hops just below the strike marks, pointing up at them.
    Game_object& spot =
        ui.element("pointer_spot", root, {0.0f, band_y + strike_y - 380.0f}, {0.0f, 0.0f});
    hud.pointer_spot = &spot;
    platform::Image& hand =
        ui.image("tut_pointer", spot, {0.0f, 0.0f}, {560.0f, 560.0f}, "ui_pointer_hand");
    hand.transform().rect.pivot = {0.5f, 1.0f};  // the finger tip
    auto& hop = hand.game_object().add<Pointing_hand>();
    hop.animation.keyframe_times = {7, 7, 5};
    hop.animation.unscaled = true;  // it shows while the lesson pauses the game
    hop.move = 170;
    hop.squash = 1.15f;
    hop.stretch = 0.9f;
    auto& fade = hand.game_object().add<Fade_in>();
    fade.animation.unscaled = true;
    fade.delay = false;
    hand.game_object().set_active(false);
    tutorial.pointer = &hop;
}

/// The pause window: its panel with the resume and give-up buttons, and the countdown.
void build_pause_window(Ui_builder& ui, Game_object& root, Hud& hud, Match& match, Fader* fader,
                        platform::Audio_source& pop_sound, Sound_player& clock) {
    Game_object& object = ui.stretched("pause_window", root);
    auto& pause_window = object.add<Pause_window>();
    pause_window.fader = fader;
    pause_window.animation.keyframe_times = {6, 18, 18, 18, 6};
    pause_window.clock = &clock;

    platform::Text& countdown =
        ui.label("countdown", object, {0.0f, ui_y(0.6f)}, {2000.0f, 2400.0f}, "3", 2000.0f, gold);
    countdown.game_object().set_active(false);
    pause_window.countdown = &countdown;

    platform::Image& panel =
        ui.image("pause_panel", object, {0.0f, ui_y(0.6f)}, {4800.0f, 3600.0f}, "ui_panel", true);
    panel.raycast_target = true;  // presses on the window stay on it
    Game_object& panel_object = panel.game_object();
    hud.pause_panel = &panel_object;
    ui.label("title", panel_object, {0.0f, 1050.0f}, {4000.0f, 760.0f}, "Paused", 640.0f, night);
    Press_button& home = ui.button("give_up", panel_object, {-1100.0f, -250.0f}, {1800.0f, 1000.0f},
                                   "ui_button_purple", "ui_icon_home");
    Press_button& resume = ui.button("resume", panel_object, {1100.0f, -250.0f}, {1800.0f, 1000.0f},
                                     "ui_button", "ui_icon_play");
    ui.label("give_up_caption", panel_object, {-1100.0f, -1150.0f}, {1900.0f, 450.0f}, "give up",
             caption_font, night);
    ui.label("resume_caption", panel_object, {1100.0f, -1150.0f}, {1900.0f, 450.0f}, "resume",
             caption_font, night);
    Slide_in& slide = ui.window(panel_object, &pop_sound);
    // Pausing stops the scaled clock: the panel must come and go on the unscaled one.
    slide.animation.unscaled = true;
    slide.slide_out.unscaled = true;
    auto& window = panel_object.add<Button_window>();
    window.button = resume.game_object().get<Button_state>();
    window.slide_in = &slide;
    pause_window.window = &window;
    match.pause_home = home.game_object().get<Button_state>();

    object.set_active(false);
    match.pause_window = &pause_window;
}

/// The round banner: "Round N" and the balls of the round, bouncing in over the arena.
void build_round_window(Ui_builder& ui, Game_object& root, Match& match,
                        platform::Audio_source& pop_sound) {
    platform::Image& panel =
        ui.image("round_window", root, {0.0f, ui_y(0.6f)}, {4000.0f, 2300.0f}, "ui_tip", true);
    Game_object& object = panel.game_object();
    auto& banner = object.add<Message_window>();
    banner.text = &ui.label("text", object, {0.0f, 0.0f}, {3500.0f, 1800.0f}, "Round 1\r\n8 balls",
                            600.0f, cream);
    banner.text->line_spacing = 1.05f;
    banner.animation = &ui.window(object, &pop_sound);
    match.round_window = &banner;
}

/// The end window: scores, captions for a plain end and for a new best, the highscore's
/// border and label, the difficulty played, and the home and continue buttons.
void build_end_window(Ui_builder& ui, Game_object& root, Match& match,
                      platform::Audio_source& pop_sound) {
    platform::Image& panel =
        ui.image("end_window", root, {0.0f, ui_y(0.6f)}, {5200.0f, 6400.0f}, "ui_panel", true);
    panel.raycast_target = true;
    Game_object& object = panel.game_object();
    ui.label("title", object, {0.0f, 2650.0f}, {4400.0f, 700.0f}, "Game over", 620.0f, night);

    match.end_difficulty_chips.clear();
    for (int i = 0; i < 3; ++i) {
        Game_object& chip = make_chip(ui, chip_names[i], object, {0.0f, 2000.0f}, {1900.0f, 560.0f},
                                      chip_names[i], chip_colors[i]);
        chip.set_active(i == Match_choice::difficulty_index);
        match.end_difficulty_chips.push_back(&chip);
    }

    // Captions: one set for a plain end, one for a new best (the match shows one of them).
    Game_object& plain = ui.element("score_labels", object, {0.0f, 0.0f}, {0.0f, 0.0f});
    ui.label("score_caption", plain, {0.0f, 1400.0f}, {3000.0f, 450.0f}, "score", caption_font,
             night);
    ui.label("best_caption", plain, {0.0f, -1000.0f}, {3000.0f, 450.0f}, "best", caption_font,
             night);
    match.score_labels = &plain;
    Game_object& best = ui.element("new_highscore_labels", object, {0.0f, 0.0f}, {0.0f, 0.0f});
    ui.label("score_caption", best, {0.0f, 1400.0f}, {3000.0f, 450.0f}, "your score", caption_font,
             night);
    ui.label("best_caption", best, {0.0f, -1000.0f}, {3000.0f, 450.0f}, "old best", caption_font,
             night);
    best.set_active(false);
    match.new_highscore_labels = &best;

    platform::Image& frame =
        ui.image("border", object, {0.0f, 550.0f}, {3000.0f, 1250.0f}, "ui_frame", true);
    platform::Image& glow = ui.image("glow", frame.game_object(), {0.0f, 0.0f}, {3000.0f, 1250.0f},
                                     "ui_frame_glow", true);
    auto& blink = frame.game_object().add<Child_image_blink>();
    blink.blink = &glow;
    blink.start_on_enable = false;  // the highscore show starts it
    blink.animation.keyframe_times = {6, 6, 12, 10};
    glow.game_object().set_active(false);
    frame.game_object().set_active(false);
    match.border = &frame.game_object();

    platform::Text& end_score =
        ui.label("end_score", object, {0.0f, 550.0f}, {2800.0f, 1150.0f}, "0", 1000.0f, shirt);
    auto& score_pop = end_score.game_object().add<Pop>();
    score_pop.limited_time = false;
    match.end_score = &end_score;

    platform::Text& highscore = ui.label("new_highscore", object, {0.0f, -350.0f},
                                         {4400.0f, 500.0f}, "New highscore!", 420.0f, shirt);
    highscore.game_object().set_active(false);
    match.new_highscore = &highscore.game_object();

    match.old_score =
        &ui.label("old_score", object, {0.0f, -1550.0f}, {2800.0f, 650.0f}, "0", 560.0f, night);

    Press_button& home = ui.button("home", object, {-1350.0f, -2500.0f}, {1700.0f, 900.0f},
                                   "ui_button_purple", "ui_icon_home");
    match.home = home.game_object().get<Button_state>();
    // Captioned, not the play arrow: it leads on to the chest points, not into a match.
    Press_button& next =
        ui.button("continue", object, {950.0f, -2500.0f}, {2300.0f, 900.0f}, "ui_button");
    ui.caption(next, {2100.0f, 700.0f}, "Next", next_font);
    auto& breathe = next.game_object().add<Pulse>();
    breathe.factor = 0.06f;

    Slide_in& slide = ui.window(object, &pop_sound);
    auto& window = object.add<Button_window>();
    window.button = next.game_object().get<Button_state>();
    window.slide_in = &slide;
    match.end_window = &window;
}

/// The note of a newly opened difficulty, one per difficulty that can be opened.
void build_unlock_window(Ui_builder& ui, Game_object& root, Match& match,
                         platform::Audio_source& pop_sound) {
    platform::Image& panel =
        ui.image("unlock_window", root, {0.0f, ui_y(0.6f)}, {5000.0f, 4000.0f}, "ui_panel", true);
    panel.raycast_target = true;
    Game_object& object = panel.game_object();
    ui.label("title", object, {0.0f, 1350.0f}, {4400.0f, 650.0f}, "New difficulty!", 540.0f, night);
    Game_object* notes[2] = {};
    for (int i = 1; i <= 2; ++i) {
        Game_object& note = ui.element(i == 1 ? "normal_unlock" : "hard_unlock", object,
                                       {0.0f, 250.0f}, {4400.0f, 1400.0f});
        make_chip(ui, "chip", note, {0.0f, 320.0f}, {1900.0f, 560.0f}, chip_names[i],
                  chip_colors[i]);
        ui.label("text", note, {0.0f, -380.0f}, {4200.0f, 500.0f}, "is open to play now",
                 caption_font, night);
        note.set_active(false);
        notes[i - 1] = &note;
    }
    match.normal_unlock = notes[0];
    match.hard_unlock = notes[1];

    Press_button& ok = ui.button("ok", object, {0.0f, -1300.0f}, {2300.0f, 900.0f}, "ui_button");
    ui.caption(ok, {2100.0f, 700.0f}, "Next", next_font);
    Slide_in& slide = ui.window(object, &pop_sound);
    auto& window = object.add<Button_window>();
    window.button = ok.game_object().get<Button_state>();
    window.slide_in = &slide;
    match.unlock_window = &window;
}

/// The stick's ring and thumb, the hint where to touch and the frame-rate bar: world
/// sprites over everything else in the world.
void build_world_visuals(platform::Scene& scene, Match& match) {
    platform::Sprite_renderer& circle = world_sprite(scene, "circle", "stick_ring", {0, -9}, 0);
    circle.game_object().set_active(false);
    match.circle = &circle.transform();
    platform::Sprite_renderer& thumb = world_sprite(scene, "thumb", "stick_thumb", {0, -9}, 1);
    thumb.game_object().set_active(false);
    match.thumb = &thumb.transform();

    // In the lower third, where the thumb rests.
    platform::Sprite_renderer& hint =
        world_sprite(scene, "thumb_hint", "stick_hint", {0.0f, stick_hint_y}, 0);
    hint.game_object().set_active(false);
    match.thumb_hint = &hint.game_object();

    // Bottom left, growing upwards as the frame rate drops; drawn only in debug builds.
    platform::Sprite_renderer& bar =
        world_sprite(scene, "fps_display", "fps_bar", {-5.6f, -12.8f}, 2);
    bar.color = {strike_red.x, strike_red.y, strike_red.z, 0.7f};
#ifdef NDEBUG
    bar.set_enabled(false);
#endif
    bar.game_object().set_active(false);
    match.fps_display = &bar;
}

/// A pooled world label: pops in when handed out, pops out after `frames`.
template <class Label>
Label& build_pop_label(platform::Scene& scene, const char* name, const char* sprite_name) {
    Game_object& object = scene.create(name);
    auto& renderer = object.add<platform::Sprite_renderer>();
    renderer.sprite = Ui_builder::sprite(sprite_name);
    renderer.sorting_layer = platform::Sorting_layer::effect;
    auto& pop = object.add<Pop_in_out>();
    auto& label = object.add<Label>();
    label.pop = &pop;
    auto& timing = object.add<Plus_one_animation>();
    timing.animation.keyframe_times = {18};
    timing.pop.do_pop_in = [&pop] { pop.do_pop_in(); };
    timing.pop.do_pop_out = [&pop] { pop.do_pop_out(); };
    object.transform().set_local_scale(glm::vec3(pop.start_scale));
    return label;
}

}  // namespace

Hud build_hud(platform::Scene& scene, const Scene_basics& basics, Match& match) {
    Hud hud;
    Game_object& canvas = basics.ui->game_object();

    platform::Audio_source& press =
        ui_sound_source(scene, "hud_button_sound", "button_press", 0.7f);
    ui_sound_source(scene, "second_sound", "button_release", 0.7f, &press.game_object());
    hud.button_sound = &press.game_object().add<Sound_player>();
    platform::Audio_source& window_sound =
        ui_sound_source(scene, "hud_window_sound", "appear", 0.6f);
    platform::Audio_source& tick = ui_sound_source(scene, "hud_clock_sound", "clock_tick", 0.8f);
    auto& clock = tick.game_object().add<Sound_player>();
    clock.pitch_variance = 0.0f;

    Ui_builder ui(scene);
    ui.labels = &hud.labels;
    ui.button_sound = hud.button_sound;
    ui.symbol_rest = symbol_rest;
    ui.symbol_sink = symbol_sink;
    Game_object& ingame = ui.stretched("ingame", canvas);
    match.ingame = &ingame;
    build_top_bar(ui, ingame, hud, match);
    // Later parts draw over earlier ones: tips over the HUD, windows over the tips.
    build_tutorial(ui, canvas, hud, match);
    build_round_window(ui, canvas, match, window_sound);
    build_pause_window(ui, canvas, hud, match, basics.fader, window_sound, clock);
    build_end_window(ui, canvas, match, window_sound);
    build_unlock_window(ui, canvas, match, window_sound);
    build_world_visuals(scene, match);
    return hud;
}

Plus_one& build_plus_one(platform::Scene& scene) {
    return build_pop_label<Plus_one>(scene, "plus_one", "label_plus_one");
}

Minus_half& build_minus_half(platform::Scene& scene) {
    return build_pop_label<Minus_half>(scene, "minus_half", "label_minus_half");
}
