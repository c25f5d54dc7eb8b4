/*
 * Builds a demonstration screen of widgets and runs its logic. build_widgets_scene creates the
 * sounds, the canvas and the elements, then hands pointers to the interesting ones to a
 * Widgets_screen on the canvas. From then on its update polls the buttons' click flags each frame
 * and changes labels, pops, the window and the page number. Those pointers are used without null
 * checks, so the builder has to set every one before the first update. Leaving goes through the
 * shared fader, which is given the next scene's name.
 */
#include "content/widgets_scene.h"

#include <string>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/scene_basics.h"
#include "core/timer.h"
#include "frontend/alpha_pulse.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/child_image_blink.h"
#include "frontend/fader.h"
#include "frontend/fade_in.h"
#include "frontend/ui_hover.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/pulse.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "frontend/scroll_arrow.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/text.h"

namespace {

using glm::vec2;
using glm::vec4;

// Colour channels are fractions of 255: cream's red, 0xe9, is 233 / 255, or about 0.91.
const vec4 cream{0xe9 / 255.0f, 0xdc / 255.0f, 0xc9 / 255.0f, 1.0f};
const vec4 gold{0xff / 255.0f, 0xc3 / 255.0f, 0x00 / 255.0f, 1.0f};
const vec4 night{0x1d / 255.0f, 0x1b / 255.0f, 0x2e / 255.0f, 1.0f};
const vec4 white{1.0f};

/// How far a button's symbol sinks when pressed: its face drops onto its lip.
constexpr float symbol_sink = 9.0f;
/// Where a symbol rests above the button's centre (the face sits above the lip).
constexpr float symbol_rest = 5.0f;
// The page label's first text is written out by hand in build_widgets_scene, so a change here
// needs the same change there.
constexpr int page_count = 5;

/// The screen's own logic: polls its buttons and keeps the labels and the fade going.
class Widgets_screen final : public platform::Behaviour {
public:
    /// After the buttons, so a toggle's new state shows in the frame of the press.
    Widgets_screen() { execution_order = 1; }

    // The pointers below are borrowed from objects of the scene and filled in by
    // build_widgets_scene; nothing here frees them.
    Button_state* red = nullptr;
    Press_button* toggle = nullptr;
    Button_state* open = nullptr;
    Button_state* close = nullptr;
    Button_state* leave = nullptr;
    Button_state* left = nullptr;
    Button_state* right = nullptr;
    platform::Game_object* window = nullptr;
    Slide_in* window_slide = nullptr;
    Pop* plus_one = nullptr;
    Fade_in* fade = nullptr;
    platform::Text* click_label = nullptr;
    platform::Text* music_label = nullptr;
    platform::Text* page_label = nullptr;
    Fader* fader = nullptr;
    /// Frames a faded picture rests before it turns around.
    Timer fade_rest{20};

    void update() override {
        if (red->click) {
            ++clicks_;
            click_label->text = "clicks: " + std::to_string(clicks_);
            show(*plus_one);
        }
        // The text is rewritten only when the toggle's state differs from the one last shown.
        // music_shown_ starts false to agree with the label's initial "music: off".
        if (toggle->is_down != music_shown_) {
            music_shown_ = toggle->is_down;
            music_label->text = music_shown_ ? "music: on" : "music: off";
        }
        // An inactive window is opened by enabling it, while one that is still active has its
        // animation started again.
        if (open->click) {
            if (window->active_self())
                window_slide->animation.start();  // called back while leaving
            else
                window->set_active(true);
        }
        if (close->click) window_slide->do_slide_out();
        if (left->click) turn_page(-1);
        if (right->click) turn_page(1);
        if (leave->click) on_leave_clicked(*fader);

        // When a fade ends, the timer is restarted with its own length. When that rest is over,
        // the fade runs the other way, so the star keeps going in and out without any input.
        if (fade->animation.just_finished()) fade_rest.start(fade_rest.frames());
        if (fade_rest.elapsed_this_frame()) {
            if (fade->fade_in)
                fade->start_fade_out();
            else
                fade->start_fade_in();
        }
    }

private:
    // Enabling an object that is already active would change nothing, so a second click while the
    // "+1" is still up restarts its animation instead.
    static void show(Pop& pop) {
        if (pop.game_object().active_self())
            pop.animation.start();
        else
            pop.game_object().set_active(true);
    }

    void turn_page(int step) {
        // Pages count from 1, so the sum works on page_ - 1 and adds the 1 back. Adding page_count
        // keeps the left side of % from going negative: from page 1 a step of -1 gives (0 - 1 + 5)
        // % 5 + 1 = 5, and from page 5 a step of 1 gives (4 + 1 + 5) % 5 + 1 = 1.
        page_ = (page_ - 1 + step + page_count) % page_count + 1;
        page_label->text = "page " + std::to_string(page_) + " of " + std::to_string(page_count);
    }

    int clicks_ = 0;
    int page_ = 1;
    bool music_shown_ = false;
};

/// Makes the scene's UI elements: rects placed by their centre relative to the parent's
/// centre, in reference units.
class Ui_builder {
public:
    explicit Ui_builder(platform::Scene& scene) : scene_(scene) {}

    // The result of the atlas lookup is passed on as it is, with no message when a name is not
    // found.
    static const platform::Sprite* sprite(const char* name) {
        return platform::Engine::get().renderer().atlas().find(name);
    }

    platform::Game_object& element(const char* name, platform::Game_object& parent, vec2 centre,
                                   vec2 size) {
        platform::Game_object& object = scene_.create(name, &parent.transform());
        platform::Rect_data& rect = object.transform().rect;
        // Anchors and pivot all sit in the middle, which makes centre an offset between the two
        // middles and size the element's full size.
        rect.anchor_min = rect.anchor_max = rect.pivot = {0.5f, 0.5f};
        rect.anchored_position = centre;
        rect.size_delta = size;
        return object;
    }

    // Unlike label, this leaves raycast_target at its default, so pictures lying over something
    // pressable have to switch it off themselves. A sliced picture gives up its aspect so that it
    // can fill any rect.
    platform::Image& image(const char* name, platform::Game_object& parent, vec2 centre, vec2 size,
                           const char* sprite_name, bool sliced = false) {
        auto& picture = element(name, parent, centre, size).add<platform::Image>();
        picture.sprite = sprite(sprite_name);
        picture.preserve_aspect = !sliced;
        if (sliced) picture.type = platform::Image_type::sliced;
        return picture;
    }

    platform::Text& label(const char* name, platform::Game_object& parent, vec2 centre, vec2 size,
                          const char* text, float font_size, vec4 color = cream) {
        auto& t = element(name, parent, centre, size).add<platform::Text>();
        t.text = text;
        t.font_size = font_size;
        t.alignment = platform::Text_alignment::middle_center;
        t.color = color;
        t.raycast_target = false;  // labels never take a press from what lies beneath
        return t;
    }

    /// A pressable button with a pressed look; its symbol is an icon or a text.
    Press_button& button(const char* name, platform::Game_object& parent, vec2 centre, vec2 size,
                         const char* face, Sound_player& sound) {
        platform::Image& image_comp = image(name, parent, centre, size, face, /*sliced=*/true);
        platform::Game_object& object = image_comp.game_object();
        object.add<Button_state>();
        auto& red = object.add<Press_button>();
        red.image = &image_comp;
        // The temporary string lives until the end of this statement, so its c_str() stays valid
        // during the lookup.
        red.down_sprite = sprite((std::string(face) + "_down").c_str());
        red.symbol_offset = symbol_sink;
        red.sound = &sound;
        return red;
    }

    // Both names are given in full instead of adding "_down", because the music toggle swaps
    // between two icons whose names do not follow that pattern.
    void icon_symbol(Press_button& red, const char* icon, const char* icon_down) {
        platform::Image& symbol =
            image("symbol", red.game_object(), {0.0f, symbol_rest}, {64.0f, 64.0f}, icon);
        // The icon covers part of the face, and a press there has to reach the button beneath.
        symbol.raycast_target = false;
        red.symbol = &symbol.transform();
        red.symbol_image = &symbol;
        red.down_symbol_sprite = sprite(icon_down);
    }

    void text_symbol(Press_button& red, const char* text) {
        // The text gets the whole face as its rect, so it is centred on the button, only raised by
        // symbol_rest.
        const vec2 size = red.game_object().transform().rect.size_delta;
        platform::Text& symbol =
            label("symbol", red.game_object(), {0.0f, symbol_rest}, size, text, 34.0f, white);
        red.symbol = &symbol.transform();
    }

private:
    platform::Scene& scene_;
};

/// A sound source on its own object, playing a clip of the engine's library (silent when
/// the clip is missing).
platform::Audio_source& sound_source(platform::Scene& scene, const char* name, const char* clip,
                                     float volume, platform::Transform* parent = nullptr) {
    // A null parent creates the object without one; a given parent makes the source its child.
    auto& source = scene.create(name, parent).add<platform::Audio_source>();
    source.clip = platform::Engine::get().audio().find_clip(clip);
    source.volume = volume;
    return source;
}

}  // namespace

// The destination is set before the fade starts, so the fader already knows it once the fade is
// under way.
void on_leave_clicked(Fader& fader) {
    fader.new_scene_name = "sandbox";
    fader.fade_out();
}

void build_widgets_scene(platform::Scene& scene) {
    // Clock, camera, fader and settings as every screen has them; the widgets lay themselves
    // out on a canvas of their own, 960 units tall.
    const Scene_basics basics = add_scene_basics(scene);

    platform::Audio_source& press = sound_source(scene, "button_sound", "button_press", 0.7f);
    // The release sound hangs beneath the press sound, and the Sound_player sits on the object of
    // the press sound. That single player serves all the buttons and both scroll arrows.
    sound_source(scene, "second_sound", "button_release", 0.7f, &press.transform());
    auto& button_sound = press.game_object().add<Sound_player>();
    platform::Audio_source& window_sound = sound_source(scene, "window_sound", "appear", 0.6f);

    platform::Game_object& canvas = scene.create("canvas");
    canvas.add<platform::Canvas>();
    auto& scaler = canvas.add<platform::Canvas_scaler>();
    // Only the height decides the scale: on a 1920 by 1080 screen a unit is 1080 / 960 = 1.125
    // pixels, leaving about 1707 units of width.
    scaler.reference_resolution = {540.0f, 960.0f};
    scaler.match_width_or_height = 1.0f;  // always 960 units tall; wider screens get more room

    Ui_builder ui(scene);
    // The screen is created early so that its pointers can be filled in as the widgets are made
    // below.
    auto& screen = canvas.add<Widgets_screen>();
    screen.fader = basics.fader;

    // Title: pops in and floats.
    platform::Text& title =
        ui.label("title", canvas, {0.0f, 400.0f}, {480.0f, 90.0f}, "Widgets", 68.0f, gold);
    auto& title_pop = title.game_object().add<Pop>();
    title_pop.limited_time = false;
    auto& title_hover = title.game_object().add<Ui_hover>();
    title_hover.value = 6.0f;
    title_hover.animation.keyframe_times = {60};

    // A red button that counts its clicks, and a music toggle.
    ui.label("button_caption", canvas, {-120.0f, 318.0f}, {200.0f, 40.0f}, "button", 28.0f);
    ui.label("toggle_caption", canvas, {120.0f, 318.0f}, {200.0f, 40.0f}, "toggle", 28.0f);
    Press_button& red = ui.button("red_button", canvas, {-120.0f, 250.0f}, {200.0f, 110.0f},
                                  "ui_button", button_sound);
    ui.icon_symbol(red, "ui_icon_play", "ui_icon_play_down");
    Press_button& toggle =
        ui.button("toggle", canvas, {120.0f, 250.0f}, {200.0f, 110.0f}, "ui_button", button_sound);
    // In this mode is_down keeps its value between presses, which is what the screen's update
    // compares. The crossed-state icon is shown while up and the plain note while down.
    toggle.toggle_mode = true;
    ui.icon_symbol(toggle, "ui_icon_note_off", "ui_icon_note");
    screen.click_label =
        &ui.label("click_label", canvas, {-120.0f, 172.0f}, {220.0f, 40.0f}, "clicks: 0", 30.0f);
    screen.music_label =
        &ui.label("music_label", canvas, {120.0f, 172.0f}, {220.0f, 40.0f}, "music: off", 30.0f);
    platform::Text& plus_one =
        ui.label("plus_one", canvas, {-30.0f, 320.0f}, {90.0f, 60.0f}, "+1", 48.0f, gold);
    auto& plus_one_pop = plus_one.game_object().add<Pop>();
    plus_one_pop.leave_time = 15;
    // It is shrunk before being hidden, so it is already at its starting scale when the first
    // click enables it.
    plus_one.transform().set_local_scale(glm::vec3(plus_one_pop.start_scale));
    plus_one.game_object().set_active(false);

    // Three small panels: a pulse, a blink and a fade.
    const float panel_y = 50.0f;
    // Panels 140 wide, set 170 apart, leave gaps of 30 units between them.
    const vec2 panel_size{140.0f, 140.0f};
    platform::Game_object& pulse_panel =
        ui.image("pulse_panel", canvas, {-170.0f, panel_y}, panel_size, "ui_panel", true)
            .game_object();
    ui.image("pulsing_star", pulse_panel, {0.0f, 0.0f}, {90.0f, 90.0f}, "star")
        .game_object()
        .add<Pulse>();

    platform::Game_object& blink_panel =
        ui.image("blink_panel", canvas, {0.0f, panel_y}, panel_size, "ui_panel", true)
            .game_object();
    platform::Image& note =
        ui.image("note", blink_panel, {0.0f, -4.0f}, {84.0f, 84.0f}, "ui_icon_note");
    // The badge is a child of the note, so its centre is measured from the note's: {34, 34} puts
    // it near the upper right corner of the 84 unit picture.
    platform::Image& badge =
        ui.image("badge", note.game_object(), {34.0f, 34.0f}, {46.0f, 46.0f}, "ui_badge");
    // Two effects share the note's object but work on different pictures: the blink is given the
    // badge, the alpha pulse the note itself.
    auto& child_blink = note.game_object().add<Child_image_blink>();
    child_blink.blink = &badge;
    child_blink.animation.keyframe_times = {8, 6, 24, 10};
    auto& thumb = note.game_object().add<Alpha_pulse>();
    thumb.base_alpha = 0.45f;
    thumb.image = &note;
    thumb.animation.keyframe_times = {6, 14, 6, 14};

    platform::Game_object& fade_panel =
        ui.image("fade_panel", canvas, {170.0f, panel_y}, panel_size, "ui_panel", true)
            .game_object();
    auto& fade = ui.image("fading_star", fade_panel, {0.0f, 0.0f}, {90.0f, 90.0f}, "star")
                     .game_object()
                     .add<Fade_in>();
    fade.delay = false;
    // Together with the screen's rest of 20 frames, the star changes direction about every 40
    // frames.
    fade.frames = 20;
    screen.fade = &fade;

    // The captions hang just below the panels: a panel ends at 50 - 70 = -20, and a caption's top
    // edge is at 50 - 94 + 20 = -24.
    ui.label("pulse_caption", canvas, {-170.0f, panel_y - 94.0f}, {160.0f, 40.0f}, "pulse", 26.0f);
    ui.label("blink_caption", canvas, {0.0f, panel_y - 94.0f}, {160.0f, 40.0f}, "blink", 26.0f);
    ui.label("fade_caption", canvas, {170.0f, panel_y - 94.0f}, {160.0f, 40.0f}, "fade", 26.0f);

    // Scroll arrows around a page number: each nudges outward until pressed.
    const float arrow_y = -150.0f;
    screen.page_label =
        &ui.label("page_label", canvas, {0.0f, arrow_y}, {240.0f, 50.0f}, "page 1 of 5", 32.0f);
    // Builds one arrow and returns its button for the screen to poll. side is -1 for the left and
    // 1 for the right, and mirrors the picture's offset and direction. At x = 175 the 110 wide
    // press area starts at 120, exactly where the 240 wide page label ends.
    auto arrow = [&](const char* name, float x, float side) -> Button_state& {
        platform::Game_object& hit = ui.element(name, canvas, {x, arrow_y}, {110.0f, 110.0f});
        // The press area is larger than the 84 unit picture inside it, so a press slightly beside
        // the arrow still counts.
        hit.add<platform::Image>().color = vec4(0.0f);  // invisible, but takes presses
        platform::Image& picture =
            ui.image("picture", hit, {4.0f * side, 0.0f}, {84.0f, 84.0f}, "ui_arrow");
        // The button state belongs to the outer object, so the picture must let presses through to
        // it.
        picture.raycast_target = false;
        // The same artwork serves both sides; the left one is turned half way round.
        if (side < 0.0f) picture.transform().set_local_euler_angles({0.0f, 0.0f, 180.0f});
        auto& button = hit.add<Button_state>();
        auto& point = hit.add<Scroll_arrow>();
        point.image = &picture.transform();
        point.image_comp = &picture;
        point.hitbox = &hit.transform();
        point.button = &button;
        point.audio = &button_sound;
        point.value = 8.0f;
        point.pause_time = 30;
        point.down_scale = 0.85f;
        point.animation.keyframe_times = {24};
        point.animation.looping = true;
        return button;
    };
    screen.left = &arrow("arrow_left", -175.0f, -1.0f);
    screen.right = &arrow("arrow_right", 175.0f, 1.0f);

    // A hopping hint above the window button.
    platform::Game_object& hint_spot = ui.element("hint_spot", canvas, {0.0f, -232.0f}, {0, 0});
    // The hint sits at zero inside a spot of its own, so its local position starts from zero
    // wherever the spot is placed.
    platform::Image& hint = ui.image("hint", hint_spot, {0.0f, 0.0f}, {56.0f, 56.0f}, "ui_arrow");
    // The hint reaches down to -232 - 28 = -260 while the button's top edge is at -255, so without
    // this it could take presses meant for the button.
    hint.raycast_target = false;
    hint.transform().set_local_euler_angles({0.0f, 0.0f, 270.0f});
    auto& hop = hint.game_object().add<Pointing_hand>();
    hop.animation.keyframe_times = {7, 7, 5};
    hop.move = 16;
    hop.squash = 1.15f;
    hop.stretch = 0.9f;

    Press_button& open = ui.button("open_window", canvas, {0.0f, -305.0f}, {320.0f, 100.0f},
                                   "ui_button_purple", button_sound);
    ui.text_symbol(open, "open window");
    Press_button& leave = ui.button("to_sandbox", canvas, {0.0f, -415.0f}, {320.0f, 100.0f},
                                    "ui_button", button_sound);
    ui.text_symbol(leave, "to sandbox");
    // button() returns the Press_button, but the screen polls the click flag of the Button_state
    // on the same object. The toggle is kept as a Press_button because its is_down is needed.
    screen.open = open.game_object().get<Button_state>();
    screen.leave = leave.game_object().get<Button_state>();
    screen.red = red.game_object().get<Button_state>();
    screen.toggle = &toggle;

    // The window, last so it draws over everything; it waits hidden until opened.
    platform::Image& panel =
        ui.image("window", canvas, {0.0f, 40.0f}, {440.0f, 420.0f}, "ui_panel", true);
    // Everything added to this object as a child is shown and hidden with it, including the close
    // button.
    platform::Game_object& window = panel.game_object();
    auto& slide = window.add<Slide_in>();
    slide.group = &window.add<platform::Canvas_group>();
    slide.pop_sound = &window_sound;
    ui.label("window_title", window, {0.0f, 140.0f}, {400.0f, 60.0f}, "A window", 46.0f, night);
    ui.label("window_text", window, {0.0f, 30.0f}, {400.0f, 140.0f},
             "It bounces in,\nand slides away\nwhen closed.", 30.0f, night);
    Press_button& close = ui.button("close_window", window, {0.0f, -135.0f}, {220.0f, 96.0f},
                                    "ui_button", button_sound);
    ui.text_symbol(close, "close");
    auto& window_part = window.add<Button_window>();
    // The close button's state is shared: the window part gets it here, and the screen takes the
    // same pointer further down.
    window_part.button = close.game_object().get<Button_state>();
    window_part.slide_in = &slide;
    window.transform().set_local_scale(glm::vec3(0.3f));  // its appear starts small
    window.set_active(false);
    screen.window = &window;
    screen.window_slide = &slide;
    screen.close = window_part.button;
    screen.plus_one = &plus_one_pop;
}

// Only the name and the builder function are handed over here; no scene is built by this call
// itself.
void register_widgets_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(widgets_scene_name, build_widgets_scene);
}
