/*
 * Runs the main menu: a one-time opening animation, then per-frame polling of buttons that ends in
 * a scene change. awake builds the animation; start plays it for the first menu or goes straight
 * to the finished look for later ones, then fills the buttons from Records. update handles
 * windows, music, difficulty and the exits, which go through start_fade_out to the fader.
 * Match_choice carries the chosen difficulty and tutorial flag out of the menu, while Records
 * keeps what must be saved. A duplicate menu stays idle because update and late_update test
 * instance.
 */
#include "frontend/menu.h"

#include <algorithm>
#include <cstdio>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "core/animation_sequence_component.h"
#include "core/easing.h"
#include "core/global_settings.h"
#include "core/singleton.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/difficulty_button.h"
#include "frontend/fader.h"
#include "frontend/new_chests_marker.h"
#include "frontend/new_rackets_marker.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "frontend/leaderboard_window.h"
#include "progression/match_choice.h"
#include "platform/ads_service.h"
#include "platform/audio_source.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/leaderboard_service.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui_system.h"
#include "progression/records.h"

namespace {

#ifdef NDEBUG
constexpr bool debug_build = false;
#else
constexpr bool debug_build = true;
#endif
#ifdef __ANDROID__
constexpr bool android = true;
#else
constexpr bool android = false;
#endif
#ifdef __EMSCRIPTEN__
constexpr bool web_player = true;
#else
constexpr bool web_player = false;
#endif
#ifdef _WIN32
constexpr bool windows_player = true;
#else
constexpr bool windows_player = false;
#endif

/// The background's slide ends this far right of its half width (reference units).
constexpr float background_slide_offset = 558.0f;
/// Width over height of the background picture.
constexpr float background_aspect = 1.4222223f;

bool active(const platform::Game_object* object) {
    return object && object->active_self();
}

// Null is accepted here and in the overload below, so optional scene objects need no checks at the
// call sites.
void set_active(platform::Game_object* object, bool on) {
    if (object) object->set_active(on);
}

void set_active(platform::Graphic* graphic, bool on) {
    if (graphic) graphic->game_object().set_active(on);
}

bool went_down(const Press_button* button) {
    return button && button->button && button->button->down;
}

bool clicked(const Press_button* button) {
    return button && button->button && button->button->click;
}

}  // namespace

Menu* Menu::instance = nullptr;
// Static, so it outlives the scene: once cleared, later menus skip the opening animation and the
// start-up work.
bool Menu::first = true;

Menu::Menu() {
    execution_order = 1;
}

// Only builds the sequence; start decides whether it plays. The steps run in order: a wait that
// ends with the music, the background slide, a wait that ends with the dimming, and the buttons
// fading in. Each step uses the entry of keyframe_times at its own position, so steps and
// start_frames must be changed together.
void Menu::awake() {
    start_animation.keyframe_times.assign(std::begin(start_frames), std::end(start_frames));
    start_animation.start_callback = [this] {
        set_alpha_of_buttons(0.0f);
        if (fader && fader->event_system) fader->event_system->enabled = false;
    };
    start_animation.next_keyframe({}, [this] {
        if (Music::instance) Music::instance->update_music();
        // The frame rate is measured from here to the last step's end callback, which takes the
        // differences from these two values.
        frame_counter = platform::Time::frame_count;
        time_counter = platform::Time::unscaled_time;
    });
    start_animation.next_keyframe([this](float t) {
        if (background)
            background->rect.anchored_position = {Easing::Cubic::InOut(t) * move_background, 0.0f};
    });
    start_animation.next_keyframe({}, [this] {
        if (fader) fader->fade_out_background();
    });
    start_animation.next_keyframe([this](float t) { set_alpha_of_buttons(t); },
                                  [this] {
                                      if (fader && fader->event_system)
                                          fader->event_system->enabled = true;
                                      // A negative target means no fixed rate was set, so the
                                      // measured rate decides whether to keep it that way.
                                      if (platform::Time::target_frame_rate < 0)
                                          platform::Time::target_frame_rate = checked_frame_rate(
                                              platform::Time::target_frame_rate,
                                              platform::Time::frame_count - frame_counter,
                                              platform::Time::unscaled_time - time_counter);
                                      start_services();
                                  });
}

// A centred background can move by half its surplus width before its edge enters the screen. With
// a width of 1600 and 1200 visible, a slide of 558 is cut to 200; with 1800 visible the surplus is
// negative and the result is 0. An unknown visible width leaves the slide as it is.
float Menu::slide_end(float slide, float background_width, float visible_width) {
    if (visible_width <= 0.0f) return slide;
    return std::max(0.0f, std::min(slide, (background_width - visible_width) * 0.5f));
}

// Converts screen pixels to canvas units: 1920 pixels at a scale factor of 1.5 are 1280 units. It
// returns 0 when the width cannot be determined, which slide_end takes as no limit.
float Menu::visible_canvas_width() {
    const Global_settings* settings = Global_settings::instance;
    if (!settings || !settings->canvas || !platform::Engine::exists()) return 0.0f;
    const glm::ivec2 screen = platform::Engine::get().ui().screen_size();
    const float factor =
        settings->canvas->scale_factor(static_cast<float>(screen.x), static_cast<float>(screen.y));
    return factor > 0.0f ? static_cast<float>(screen.x) / factor : 0.0f;
}

void Menu::start() {
    instance = Singleton::check(this, instance);
    // A menu that is not the accepted instance stops before it touches records, music or the
    // fader.
    if (instance != this) return;

    if (background) {
        // For a height of 720 and a starting x of 0 this is 558 + 512 = 1070, before the screen
        // limit is applied.
        move_background = background_slide_offset +
                          0.5f * background_aspect * background->rect.size_delta.y -
                          background->rect.anchored_position.x;
        // The uncut distance is kept so that a later change of screen size can work out the end
        // afresh, and lengthen it again on a narrower view.
        wanted_slide_ = move_background;
        fitted_width_ = visible_canvas_width();
        move_background = slide_end(wanted_slide_, background->rect.size_delta.x, fitted_width_);
    }

    // The start-up has to come before the marker, music and difficulty code below, which depends
    // on loaded records.
    if (first) {
        // Music scene and records: the same one-time start-up a directly started scene runs.
        if (run_start_up) run_start_up();
        const Frame_pacing pacing = frame_pacing(platform::Time::refresh_rate, web_player);
        platform::Time::vsync_count = pacing.vsync_count;
        platform::Time::target_frame_rate = pacing.target_frame_rate;
        if (debug_build)
            std::printf("VSync and frame rate: %d %d\n", pacing.vsync_count,
                        pacing.target_frame_rate);
        start_animation.start();
        first = false;
    } else {
        if (background && Global_settings::instance && Global_settings::instance->is_mobile)
            background->rect.anchored_position = {move_background, 0.0f};
        // Changes the range of the fader's own delayed first fade, so this menu appears with its
        // background already dimmed.
        if (fader) fader->tutorial_switch();
    }

    if (open_chest_button)
        if (auto* marker = open_chest_button->game_object().get<New_chests_marker>())
            marker->do_update(true);
    if (closet_button)
        if (auto* marker = closet_button->game_object().get<New_rackets_marker>())
            marker->do_update(true);

    if (music) {
        music->store_start_pos();
        // The button must take on the saved setting here, because update writes the button's state
        // back to the record every frame.
        music->display(Records::play_music.value > 0);
    }
    setup_difficulties();
}

void Menu::setup_difficulties() {
    const int count = static_cast<int>(difficulties.size());
    if (count == 0) return;
    // A damaged save may name a difficulty that does not exist or is still locked: fall
    // back to the nearest one the player may choose.
    const int highest_open = std::clamp(Records::unlock.value, 0, count - 1);
    // With three buttons, unlock 1 and a saved choice of 2, highest_open is 1 and so is selected.
    // Negative values end at 0.
    const int selected = std::clamp(Records::preset_diff.value, 0, highest_open);
    for (int i = 0; i < count; ++i) {
        Difficulty_button* d = difficulties[static_cast<std::size_t>(i)];
        if (!d) continue;
        set_active(d->down, i == selected);
        set_active(d->up, i != selected);
        const bool locked = Records::unlock.value < i;
        set_active(d->lock_mark, locked);
        // Only the highest open difficulty can carry the marker, and only while new_unlock is
        // still set.
        set_active(d->unlock, i == Records::unlock.value && Records::new_unlock.value > 0);
        const glm::vec4 tint = locked ? gray : glm::vec4(1.0f);
        if (d->up) d->up->color = tint;
        if (d->up_symbol) d->up_symbol->color = tint;
        if (d->label) d->label->color = locked ? d->locked_label_color : d->label_color;
        if (d->tooltip_text && !d->unlock_tips.empty())
            d->tooltip_text->text = d->unlock_tips[static_cast<std::size_t>(
                std::clamp(Records::unlock.value, 0, static_cast<int>(d->unlock_tips.size()) - 1))];
        set_active(d->tooltip, false);
    }
    // A value of 0 or more makes update_highlight place the highlight directly on this button; the
    // first real press sets -1 and lets it glide.
    start_selected = selected;
    Match_choice::difficulty_index = selected;
    // Writes the corrected choice back, so a bad saved value does not return.
    Records::preset_diff.store(selected);
    if (Difficulty_button* d = difficulties[static_cast<std::size_t>(selected)];
        d && d->text_background)
        set_targets(*d->text_background);
}

void Menu::fit_background_to_screen() {
    if (!background) return;
    const float width = visible_canvas_width();
    // The width is computed the same way each frame, so an exact comparison is enough to skip
    // frames in which the screen did not change.
    if (width == fitted_width_) return;
    fitted_width_ = width;
    float& x = background->rect.anchored_position.x;
    // Must be tested against the old end, before move_background is replaced below.
    const bool at_end = x == move_background;
    move_background = slide_end(wanted_slide_, background->rect.size_delta.x, width);
    // Resting at the end of its slide, or anywhere an edge would now show.
    x = at_end ? move_background : slide_end(x, background->rect.size_delta.x, width);
}

void Menu::update() {
    if (instance != this) return;
    fit_background_to_screen();

    // The settings and quit windows open and close only between their animations.
    if (settings_window && settings_window->slide_in)
        toggle_window(
            *settings_window->slide_in,
            clicked(settings) || (settings_window->button && settings_window->button->click));
    // Escape is read from the keyboard directly, so switching off the event system does not stop
    // it; this flag does. Without a fader or event system, input counts as on.
    const bool input_on = !fader || !fader->event_system || fader->event_system->enabled;
    if (quit_window) {
        // While the boards overlay shows, Escape is its own.
        const bool escape = input_on && !Leaderboard_window::open() &&
                            platform::Input::key_down(platform::Key::escape);
        toggle_window(*quit_window, escape || clicked(stay_button));
        // The click counts only while the window is active. Records are stored before the quit
        // request, since nothing here runs a later save.
        if (clicked(quit_button) && quit_window->game_object().active_self()) {
            Records::store_all_data();
            platform::Engine::get().request_quit();
        }
    }

    if (logo && !logo->game_object().active_self()) {
        logo->game_object().set_active(true);
        if (logo_animation) logo_animation->animation.start();
    }

    start_animation.update();

    // From here the button is the source of the setting, and a menu without one stores 0. The
    // record is written before update_music is called, so the new choice is in place by then.
    Records::play_music.store(music && music->is_down ? 1 : 0);
    if (went_down(music) && Music::instance) Music::instance->update_music();

    for (int i = 0; i < static_cast<int>(difficulties.size()); ++i) {
        const Difficulty_button* d = difficulties[static_cast<std::size_t>(i)];
        if (d && d->button && d->button->down) press_difficulty(i);
    }
    // Runs after the presses, so a new selection starts moving the highlight in the same frame.
    update_highlight();

    // is_tutorial is set before start_fade_out, which reads it to settle the difficulty.
    if (clicked(tutorial)) {
        Match_choice::difficulty_index = Difficulty::easy;
        Match_choice::is_tutorial = true;
        if (fader) fader->new_scene_name = "game";
        start_fade_out();
    }
    if (clicked(closet_button)) {
        start_fade_out();
        if (fader) fader->new_scene_name = "closet";
    }
    if (clicked(open_chest_button)) {
        start_fade_out();
        if (fader) fader->new_scene_name = "chest";
    }
    if (clicked(boards)) {
        platform::Leaderboard_service& service = platform::Engine::get().leaderboard();
        if (service.is_initialised()) service.show_leaderboard_screen();
    }
    // The first press only opens the difficulty window; a press while that window is active starts
    // the game.
    if (clicked(play)) {
        if (difficulty_window && difficulty_window->game_object().active_self()) {
            // The name is set before the fade here because the fader checks for "game" when it
            // decides whether to fade the music for a video.
            if (fader) fader->new_scene_name = "game";
            start_fade_out();
        } else {
            if (difficulty_window) difficulty_window->game_object().set_active(true);
            if (play_blink) play_blink->animation.start();
        }
    }
}

// The dimming fade switches input back on when it ends, which can be before the buttons have
// appeared. This takes it off again each frame until the opening animation is finished.
void Menu::late_update() {
    if (instance == this && !start_animation.finished() && fader && fader->event_system)
        fader->event_system->enabled = false;
}

void Menu::on_destroy() {
    // A duplicate being destroyed must not clear the pointer to the menu in use.
    if (instance == this) instance = nullptr;
}

// A click during either animation is dropped, not queued. Opening is done by activating the
// object, closing by do_slide_out, so the window remains active while it leaves.
void Menu::toggle_window(Slide_in& window, bool clicked_now) {
    if (!clicked_now || !window.animation.finished() || !window.slide_out.finished()) return;
    if (window.game_object().active_self())
        window.do_slide_out();
    else
        window.game_object().set_active(true);
}

// The caller guarantees a valid index and a non-null entry. A locked button only shows its tooltip
// and leaves the selection, Match_choice and Records alone.
void Menu::press_difficulty(int index) {
    Difficulty_button& pressed = *difficulties[static_cast<std::size_t>(index)];
    if (active(pressed.lock_mark)) {
        if (active(pressed.tooltip)) return;
        // Hides the other tooltips first, so one shows at a time.
        for (Difficulty_button* d : difficulties)
            if (d) set_active(d->tooltip, false);
        set_active(pressed.tooltip, true);
        return;
    }
    if (!pressed.up || !pressed.up->game_object().active_self()) return;  // already selected
    if (Radio_sound && Radio_sound->audio) Radio_sound->audio->play();
    set_active(pressed.unlock, false);
    // Raises every button before the pressed one is lowered, so the previous selection need not be
    // known.
    for (Difficulty_button* d : difficulties) {
        if (!d) continue;
        set_active(d->up, true);
        set_active(d->down, false);
    }
    if (pressed.text_background) set_targets(*pressed.text_background);
    start_selected = -1;
    set_active(pressed.up, false);
    set_active(pressed.down, true);
    Match_choice::difficulty_index = index;
    Records::preset_diff.store(index);
}

void Menu::update_highlight() {
    if (!real_text_background) return;
    platform::Rect_data& rect = real_text_background->rect;
    if (start_selected < 0) {
        const float dt = platform::Time::delta_time;
        // Scaling with dt cancels the frame time inside smooth_damp: x becomes 2 /
        // highlight_smooth_frames, so the glide takes a similar number of frames at any rate. The
        // exception is a frame so short that the 0.0001 floor applies.
        const float smooth_time = highlight_smooth_frames * dt;
        rect.anchored_position.y =
            smooth_damp(rect.anchored_position.y, target_y, speed, smooth_time, dt);
        rect.size_delta.x =
            smooth_damp(rect.size_delta.x, target_size, size_speed, smooth_time, dt);
    } else if (start_selected < static_cast<int>(difficulties.size())) {
        const Difficulty_button* d = difficulties[static_cast<std::size_t>(start_selected)];
        if (d && d->text_background) {
            rect.anchored_position.y = d->text_background->rect.anchored_position.y;
            rect.size_delta.x = d->text_background->rect.size_delta.x;
        }
    }
    // A UI rect has no depth of its own: z stays 0.
    const glm::vec3 p = real_text_background->local_position();
    if (p.z != 0.0f) real_text_background->set_local_position({p.x, p.y, 0.0f});
}

void Menu::set_targets(const platform::Transform& target) {
    target_size = target.rect.size_delta.x;
    target_y = target.rect.anchored_position.y;
}

void Menu::set_alpha_of_buttons(float alpha) {
    if (fade_group) fade_group->alpha = alpha;
}

void Menu::start_fade_out() {
    if (fader) fader->fade_out(true, false);
    // The order matters: the tutorial flag is settled first, then the difficulty it forces, and
    // only then the comparison with unlock. With unlock at 1, leaving on difficulty 1 clears the
    // new marker, while a tutorial forced to easy keeps it.
    if (Records::tutorial_played.value <= 0) Match_choice::is_tutorial = true;
    if (Match_choice::is_tutorial) Match_choice::difficulty_index = Difficulty::easy;
    if (Match_choice::difficulty_index == Records::unlock.value) Records::new_unlock.store(0);
    // Stored after the test above, which would otherwise never see a player's first time.
    Records::tutorial_played.store(1);
}

// Called from the end of the opening animation, so it runs once per process and not when later
// menus are loaded. Windows and web builds start no services here.
void Menu::start_services() {
    if (windows_player || web_player) return;
    platform::Engine& engine = platform::Engine::get();
    engine.ads().initialise(android ? android_game_id : other_game_id, debug_build);
    engine.leaderboard().initialise();
}

Menu::Frame_pacing Menu::frame_pacing(int refresh_rate, bool web) {
    // An unknown or nonsensical rate counts as 0: synced at the platform's pace.
    const int r = std::max(refresh_rate, 0);
    Frame_pacing pacing;
    // Multiples of 60 wait for several refreshes per frame: 60 gives 1, 120 gives 2, and 300 is
    // held at 4. Of the other rates only 30 syncs; 144 gives 0 and relies on the target of 60.
    if (r % 60 == 0)
        pacing.vsync_count = std::min(r / 60, 4);
    else
        pacing.vsync_count = r == 30 ? 1 : 0;
    // A synced web build gets -1, which leaves the pace to the browser and makes the opening
    // animation measure it.
    pacing.target_frame_rate = web && pacing.vsync_count > 0 ? -1 : 60;
    return pacing;
}

int Menu::checked_frame_rate(int target, int frames, double seconds) {
    // A fixed target is kept, and a zero, negative or NaN duration gives no usable measurement.
    // Otherwise 90 frames in 1.5 seconds, a rate of 60, keep the target, while 120 frames in 1
    // second force 60.
    if (target >= 0 || !(seconds > 0.0)) return target;
    const double rate = static_cast<double>(frames) / seconds;
    return rate <= 52.0 || rate >= 68.0 ? 60 : target;
}

// Moves current towards target like a critically damped spring. velocity belongs to the caller and
// must be kept between calls, one variable for each smoothed value.
float Menu::smooth_damp(float current, float target, float& velocity, float smooth_time,
                        float delta_time) {
    // The floor avoids a division by zero when a frame has no duration; x is then 0, k is 1, and
    // the value stays where it was.
    const float t = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / t;
    const float x = omega * delta_time;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float d = current - target;
    const float m = (velocity + omega * d) * delta_time;
    velocity = (velocity - omega * m) * k;
    float result = target + (d + m) * k;
    // True when the step passed the target from either side. Going from 0 to 10, a result of 10.2
    // becomes 10, and the velocity is cleared so the next call does not swing past again.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}
