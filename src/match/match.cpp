/*
 * Runs one match from set-up to leaving. awake checks the parts, reads the menu's choices and
 * fills the ghost pools; update then drives input, ball, player, ghosts, physics, round flow,
 * camera and displays in a fixed order, where later steps rely on earlier ones. The round flow is
 * a state machine: rounds alternate between start_round_state and play_state, with start_state
 * ahead of them in a guided match and game_over_state for the result. Results are written through
 * process_data at game over, on leaving and when the application goes away.
 */
#include "match/match.h"
#include "match/result_screen.h"
#include "match/tutorial.h"

#include <cstdio>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "core/global_settings.h"
#include "core/freeze_data.h"
#include "core/objects.h"
#include "core/require.h"
#include "core/singleton.h"
#include "core/timers.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/fade_in.h"
#include "frontend/fader.h"
#include "frontend/message_window.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/slide_in.h"
#include "match/ball_reserve_display.h"
#include "ball/ball_trail.h"
#include "match/difficulty_symbols.h"
#include "match/pause_window.h"
#include "effects/pop_in_out.h"
#include "opponents/ghost.h"
#include "opponents/power_up.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/sorting_layer.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/time.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"
#include "frontend/chest_progress_window.h"
#include "progression/records.h"
#include "progression/record.h"
#include "progression/racket_item.h"

namespace {

// One sixtieth of a second. update takes Timers' delta such steps, so a delta of 2 advances the
// physics by a thirtieth.
constexpr float physics_step = 0.016666668f;

#ifdef NDEBUG
// Gates the dpi print, the Backspace shortcut and the forced frame-rate display. Being a constant
// rather than a macro, it leaves the code behind it compiled in both builds.
constexpr bool debug_build = false;
#else
constexpr bool debug_build = true;
#endif

template <class T>
bool is_active(const T* component) {
    return component && component->game_object().active_in_hierarchy();
}

// A null button counts as not clicked, so callers need no test of their own.
bool clicked(const Button_state* button) {
    return button && button->click;
}

}  // namespace

// ----- Set-up.

void Match::require_parts() const {
    require(fader, "Match::fader");
    require(input, "Match::input");
    require(tutorial, "Match::tutorial");
    require(score_ui, "Match::score_ui");
    require(round_number_wall, "Match::round_number_wall");
    // An owner is required before its members here and below, because each deeper check already
    // dereferences the pointer tested above it. result_screen is not on the list, so every use of
    // it has to test for null.
    require(round_window, "Match::round_window");
    require(round_window->text, "Match::round_window->text");
    require(round_window->animation, "Match::round_window->animation");
    require(pause, "Match::pause");
    require(pause_home, "Match::pause_home");
    require(pause_window, "Match::pause_window");
    require(pause_window->window, "Match::pause_window->window");
    require(pause_window->window->button, "Match::pause_window->window->button");
    require(pause_window->window->slide_in, "Match::pause_window->window->slide_in");
    require(pause_window->countdown, "Match::pause_window->countdown");
    require(home, "Match::home");
    require(ingame, "Match::ingame");
    for (const Pop_in_out* mark : x_display)
        require(mark, "Match::x_display (an entry)");
    require(minus_full, "Match::minus_full");
    require(ball_display, "Match::ball_display");
    require(appear, "Match::appear");
    require(disappear, "Match::disappear");
    require(reward_sound, "Match::reward_sound");
    require(reward_sound->audio, "Match::reward_sound->audio");
    require(thumb, "Match::thumb");
    require(circle, "Match::circle");
    require(thumb_hint, "Match::thumb_hint");
    require(fps_display, "Match::fps_display");
    // The ball wakes at its first serve: its parts are checked here, before play.
    require(ball, "Match::ball").require_parts();
    require(ball_trail, "Match::ball_trail");
    require(bob, "Match::bob");
    require(bob->shadow_sprite, "Match::bob->shadow_sprite");
    require(bob->character, "Match::bob->character");
    require(bob->character->middle, "Match::bob->character->middle");
    require(bob->character->renderer, "Match::bob->character->renderer");
    require(bob->character->body, "Match::bob->character->body");
    require(bob->character->rigid_body, "Match::bob->character->rigid_body");
    require(power_up, "Match::power_up").require_parts();
}

void Match::awake() {
    // Has to come first: the rest of awake, and update after it, dereference these parts without
    // testing them.
    require_parts();
    if (debug_build) std::fprintf(stderr, "dpi: %g\n", static_cast<double>(dpi));

    if (!x_display.empty() && x_display[0]->transform().parent())
        x_display_position = x_display[0]->transform().parent()->rect.anchored_position.x;

    // The menu hands the index over; anything outside the three difficulties plays easy.
    if (Match_choice::difficulty_index < 0 ||
        Match_choice::difficulty_index >= static_cast<int>(tuning.difficulties.size()))
        Match_choice::difficulty_index = Difficulty::easy;
    current_difficulty =
        tuning.difficulties[static_cast<std::size_t>(Match_choice::difficulty_index)];
    // The record as it stood before this match. process_data compares the score with this copy,
    // not with the stored record.
    old_score_value =
        Records::high_scores[static_cast<std::size_t>(Match_choice::difficulty_index)].value;

    init_level_creator();
    change_level();

    Objects::activate_only(difficulty_tiles, Match_choice::difficulty_index);

    use_layers(layers);
    chars_sort_layer = static_cast<int>(platform::Sorting_layer::characters);
    effect_sort_layer = static_cast<int>(platform::Sorting_layer::effect);
    appear_animation.keyframe_times = tuning.appear_keyframes;
    start_animation.keyframe_times = tuning.start_keyframes;
    end_round_animation.keyframe_times = tuning.end_round_keyframes;
    generate_animations();
    generate_state_machine();

    camera = &require(platform::Camera::main(), "Match: the scene's main camera");
    camera_start_position = camera->transform().position();

    bob->racket_in_use = Match_choice::racket_in_use;

    // The physics world never steps by itself; update() steps it once per tick.

    fill_ghost_pools();
    ghost_list.reserve(16);
    dead_ghosts.reserve(16);

    // Puts minus_full at the height of the marks' parent, horizontally at its own anchor.
    if (!x_display.empty() && x_display[0]->transform().parent())
        minus_full->transform().rect.anchored_position = {
            0.0f, x_display[0]->transform().parent()->rect.anchored_position.y};
}

void Match::use_layers(const Match_layers& given) {
    ball_layer = given.ball;
    ghost_layer = given.ghost;
    ghost_easy_layer = given.ghost_easy;
    wall_layer = given.wall;
    ball_swing = given.ball_swing;
    swing_chef_layer = given.swing_chef;
    swing_animation_layer = given.swing_animation;
    // Masks for physics queries. ball_layer_mask is made from the ball_swing layer, not from the
    // ball layer.
    wall_layer_mask = platform::Physics::mask_of(given.wall);
    ball_layer_mask = platform::Physics::mask_of(given.ball_swing);
}

void Match::on_destroy() {
    // The pools are static and would otherwise outlive the scene their ghosts were made in.
    Ghost::ghost_pools.clear();
}

void Match::fill_ghost_pools() {
    // Ghosts made ahead for each kind, by index: 20 in all when every prefab is set. A kind
    // without a prefab still gets its pool, left empty, so indexing by kind stays valid.
    static constexpr int start_counts[ghost_kinds] = {7, 5, 1, 7};
    Ghost::ghost_pools.clear();
    Ghost::ghost_pools.resize(ghost_kinds);
    platform::Scene* scene = &game_object().scene();
    for (std::size_t kind = 0; kind < ghost_kinds; ++kind) {
        Pool<Ghost>& pool = Ghost::ghost_pools[kind];
        pool.reset = [](Ghost& g) { Ghost::reset(g); };
        if (ghost_prefabs[kind]) pool.fill(ghost_prefabs[kind], start_counts[kind], scene);
    }
}

// ----- Per frame.

void Match::update() {
    Character& player = *bob->character;

    // 1. Input, given the player's screen position.
    input->do_update(glm::vec2(camera->world_to_screen_point(player.middle->position())));

    // 2. Ball.
    ball->do_update();

    // 3. The player's body only moves by what its own update sets this frame.
    player.rigid_body->set_velocity({0.0f, 0.0f});

    // 4. At most one ghost hunts the player.
    choose_hunting_ghost();

    // 5. Player.
    bob->do_update();

    // 6. Ghosts, from the last to the first, so a ghost may leave its list while updated.
    for (std::size_t i = ghost_list.size(); i-- > 0;)
        ghost_list[i]->angel_range = ghost_list[i]->check_walls();
    // An update may take more than one ghost off the list, hence the second test of i. With five
    // ghosts, if the one at index 4 removes two, the size is 3 and index 3 is skipped instead of
    // read past the end. The walls were checked for all ghosts in a separate pass, before any of
    // them moved on.
    for (std::size_t i = ghost_list.size(); i-- > 0;)
        if (i < ghost_list.size()) ghost_list[i]->do_update();
    for (std::size_t i = dead_ghosts.size(); i-- > 0;)
        if (i < dead_ghosts.size()) dead_ghosts[i]->do_update();

    // 7. Physics, one fixed step per tick, unless time stands still.
    if (Timers::instance && !Timers::instance->frozen && platform::Engine::exists()) {
        platform::Physics& physics = platform::Engine::get().physics();
        for (int i = 0; i < Timers::instance->delta; ++i)
            physics.step(physics_step);
        // Collisions may have turned the body during the steps, so its resulting velocity is
        // handed back to the ball.
        ball->set_velocity(ball->body->velocity());
    }

    // 8. Round flow.
    state_machine.update();

    // 9. Leaving and giving up.
    if (clicked(home)) {
        // The target scene has to be named before leave_game starts the fade.
        fader->new_scene_name = "menu";
        leave_game();
    }
    if (clicked(pause_home)) give_up();
    if (platform::Input::key_down(platform::Key::escape)) back_pressed();
    // A pad's Start pauses, and in the pause window resumes, as back does in play.
    if (platform::Input::pause_down() && state_machine.state != &game_over_state) back_pressed();

    // 10. Trail.
    ball_trail->add_point(ball->last_position, calculate_ball_color_index(), ball->trail_factors());
    ball_trail->do_update();

    // 11. Motion blur of the ball's shadow and sprite (the ball takes its settings when it
    // first wakes, at the first serve).
    if (ball->settings) {
        motion_blur(*ball->shadow, glm::vec2(ball->transform().position()), ball->last_shadow_pos,
                    ball->settings->size);
        motion_blur(*ball->renderer, glm::vec2(ball->real->position()), ball->last_position,
                    ball->settings->size);
    }

    // 12. Camera.
    update_camera();

    // 13. Ball reserve.
    ball_display->do_update();

    // 14. Pause.
    if (pause->down) start_pause_window();
    // Resuming takes two stages: the button starts the pause window's animation, and only the
    // frame in which that finishes undoes the pause.
    if (pause_window->animation.just_finished()) undo_pause();
    if (clicked(pause_window->window->button)) pause_window->animation.start();

    // 15. Freeze frames.
    freeze_data.update(paused);

    // 16, 17.
    update_stick_visuals();
    update_frame_rate();
}

void Match::choose_hunting_ghost() {
    // Cleared for every ghost first, so that returning early below leaves no hunter from the last
    // frame.
    for (Ghost* g : ghost_list)
        g->hunt = false;
    const Character* player = bob->character;
    if (!player->body->enabled()) return;
    Ghost* chosen = nullptr;
    float chosen_distance = 0.0f;
    for (Ghost* g : ghost_list) {
        if (!g->do_hunt || g->state_machine.state != &g->floating_state) continue;
        const float d = glm::length(g->distance_to(*player));
        // The sensor range counts from the edge of the ghost's figure: a sensor of 3 and a
        // diameter of 1 reach 3.5 from its centre. Without a character only the sensor counts.
        const float reach =
            g->player_sensor + (g->character ? g->character->diameter * 0.5f : 0.0f);
        // A ghost in reach replaces the earlier pick if it is nearer or of a higher type, so list
        // order matters. Type 2 at distance 3 gives way to a later type 1 at distance 2, but
        // listed the other way round, type 2 is kept.
        if ((!chosen || d < chosen_distance || chosen->type < g->type) && d < reach) {
            chosen = g;
            chosen_distance = d;
        }
    }
    if (chosen) chosen->hunt = true;
}

void Match::give_up() {
    // Takes the whole remaining reserve at once. Unlike resuming, this undoes the pause
    // immediately, without waiting for the pause window's animation.
    substract_balls(half_balls);
    undo_pause();
    fader->fade_in_background();
    pause_window->window->slide_in->do_slide_out();
}

void Match::back_pressed() {
    // Once the fade to another scene is under way, further presses are dropped, so leave_game does
    // not run again from here.
    if (fader->leaving()) return;
    if (state_machine.state == &game_over_state) {
        // Back leaves only after the result screen is shown; before that, or without a result
        // screen, the press is swallowed and never opens the pause window.
        if (result_screen && result_screen->shown()) {
            fader->new_scene_name = "menu";
            leave_game();
        }
        return;
    }
    if (!paused) {
        start_pause_window();
        return;
    }
    // In the pause window back means resume, as its resume button does (giving up takes its
    // own button). Not while the countdown runs, nor in the guided match's pause.
    const bool window_shown = is_active(pause_window->window) && pause_window->animation.finished();
    if (window_shown) pause_window->animation.start();
}

void Match::update_stick_visuals() {
    const Player_input::Stick_data& stick = input->stick_data;
    const bool show = stick.drawn && !paused;
    thumb->game_object().set_active(show);
    circle->game_object().set_active(show);
    // The stick's positions are reference pixels; the camera works in the screen's.
    const auto world_at = [this](glm::vec2 stick_point) {
        const glm::vec2 screen = input->to_screen(stick_point);
        glm::vec3 p = camera->screen_to_world_point({screen.x, screen.y, 0.0f});
        p.z = 0.0f;
        return p;
    };
    // The orthographic size is half the view's height in world units. At 1080 pixels and size 9 a
    // unit is 60 pixels, so at 300 dpi an inch is 5 units and the stick keeps its physical size on
    // different screens.
    const float pixels_per_unit =
        static_cast<float>(camera->pixel_height()) * 0.5f / camera->orthographic_size;
    const float units_per_inch = dpi / pixels_per_unit;
    thumb->set_position(world_at(stick.position));
    thumb->set_local_scale(glm::vec3(units_per_inch * tuning.stick_head_size));
    circle->set_position(world_at(stick.center));
    // The diameter of the stick's range plus the thumb's own scale, leaving room for a thumb at
    // full deflection. With 5 units per inch, a radius of 0.5 inch and a thumb scale of 2, the
    // circle is scaled to 7.
    circle->set_local_scale(
        glm::vec3(tuning.stick_radius_inch * units_per_inch * 2.0f + thumb->local_scale().x));
    // Where to touch means nothing to a pad's player (touch mode too) nor to the keys'.
    const bool mobile = Global_settings::instance && Global_settings::instance->is_mobile &&
                        platform::Input::device() != platform::Device::gamepad;
    // Shown only in the first round, while the stick is free and usable and none of the three
    // round animations is running.
    thumb_hint->set_active(round <= 1 && !input->disabled && !stick.touched &&
                           end_round_animation.finished() && start_animation.finished() &&
                           appear_animation.finished() && mobile);
}

void Match::update_frame_rate() {
    // A release build measures only while the display is enabled.
    if (!(debug_build || fps_display->enabled())) return;
    frame_counter += 1;
    frame_seconds += platform::Time::unscaled_delta_time;
    // Averages over four frames to steady the number: four frames in 0.08 seconds give 50. The
    // time is unscaled, so slowed or frozen play does not distort it.
    if (frame_counter < 4) return;
    const float rate =
        frame_seconds > 0.0f ? static_cast<float>(frame_counter) / frame_seconds : 0.0f;
    fps = static_cast<int>(std::nearbyint(rate));
    frame_counter = 0;
    frame_seconds = 0.0f;
    fps_display->game_object().set_active(true);
    // The bar grows as the rate drops below 60: at 45 its height is 1.5, at 60 it is 0.
    fps_display->size = {1.0f, static_cast<float>(60 - fps) / 10.0f};
}

// ----- Round flow.

void Match::generate_state_machine() {
    start_state.enter_action = [this] {
        platform::event("state").field("name", "start");
        appear_animation.start();
    };
    start_state.update_action = [this] { tutorial_start_update(); };

    start_round_state.enter_action = [this] {
        platform::event("state").field("name", "start_round");
        // In a guided match start_state has already played appear_animation before round 1, so the
        // round goes straight to start_animation. From round 2 on, both play.
        if (round == 1 && Match_choice::is_tutorial)
            start_animation.start();
        else
            appear_animation.start();
    };
    start_round_state.update_action = [this] {
        // The two animations run as a chain, and the end of start_animation opens play. It is
        // updated before appear_animation, so when it is started below, its first update comes a
        // frame later.
        start_animation.update();
        appear_animation.update();
        if (appear_animation.just_finished()) start_animation.start();
        if (start_animation.just_finished()) state_machine.state = &play_state;
    };

    play_state.enter_action = [this] {
        platform::event("state").field("name", "play");
        set_spawn_probabilities();
        ball_timer.start(serve_delay_frames);
    };
    play_state.update_action = [this] { play_update(); };

    game_over_state.enter_action = [this] {
        platform::event("state").field("name", "game_over");
        game_over_entry();
    };
    game_over_state.update_action = [this] {
        if (result_screen) result_screen->do_update();
    };

    // Only the guided match passes through start_state; later rounds re-enter at start_round_state
    // through advance_round.
    state_machine.state = Match_choice::is_tutorial ? &start_state : &start_round_state;
}

void Match::tutorial_start_update() {
    appear_animation.update();
    // The tutorial is told once that the appearance is over and decides by its return value when
    // the first round may begin.
    if (tutorial->start_update(appear_animation.just_finished()))
        state_machine.state = &start_round_state;
}

void Match::play_update() {
    // Taken before the debug key, the tutorial and the sweep can change them, so spawn_step gets
    // the values from the start of this update.
    const int counted_ghosts = static_cast<int>(ghost_list.size());
    const int counted_score = score;

    // Backspace, as Escape is the back key.
    if (debug_build && platform::Input::key_down(platform::Key::backspace)) {
        // Debug shortcut to the end of a match: adds points, then takes the whole reserve as
        // give_up does.
        add_points(300);
        substract_balls(half_balls);
    }

    if (start_power_up.elapsed_this_frame()) power_up->check_activation(round);

    tutorial_play_update();

    // The finish comes from the update at the bottom of the previous call. Returning here keeps
    // the rest of the method from spawning ghosts or starting the end sequence again once the
    // round has advanced.
    if (end_round_animation.just_finished()) {
        advance_round();
        return;
    }

    // Sweeps the arena one ghost at a time, for one point each. The timer is started again after
    // each kill, and the sweep stops when it elapses with the list empty.
    if (kill_all_timer.elapsed_this_frame() && !ghost_list.empty()) {
        Ghost* first = ghost_list.front();
        add_points(1);
        add_score_point(first->character);
        first->kill(true);
        kill_all_timer.start(sweep_step_frames);
    }

    // is_round_end may hold for many frames; requiring a finished animation makes the end sequence
    // start once rather than on each of them.
    if (is_round_end() && end_round_animation.finished()) {
        end_round_animation.start();
        reset_wall_hits();
        spawn_timer.stop();
        power_up->do_reset();
        reward_sound->audio->play_delayed(reward_sound_delay);
    }

    spawn_step(counted_ghosts, counted_score);

    end_round_animation.update();
}

void Match::tutorial_play_update() {
    tutorial->play_update();
}

void Match::advance_round() {
    round += 1;
    platform::event("round").field("value", round);
    // Sixteen characters hold any 32-bit number with its sign and terminator. Should formatting
    // fail, the negative length becomes 0 and the wall shows no text.
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%d", round);
    round_number_wall->text.assign(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    change_level();
    ball_display->game_object().set_active(false);
    state_machine.state = &start_round_state;
    power_up->started_this_round = false;
    power_up->game_object().set_active(false);
}

void Match::game_over_entry() {
    platform::event("game_over").field("score", score);
    if (Records::play_music.value > 0 && Music::instance && Music::instance->audio)
        Music::instance->audio->start_fade(30);
    bob->make_invincible();
    // make_invincible comes first, then its timer is stopped, so that the protection does not run
    // out behind the result screen.
    bob->invincible_timer.stop();
    ball->ball_container->game_object().set_active(false);
    // Stopped along with hiding the ball, so that a pending serve does not come due after the game
    // is over.
    ball_timer.stop();
    ingame->set_active(false);
    ball->pointer->game_object().set_active(false);
    power_up->do_reset();
    if (result_screen) result_screen->game_over();
    process_data();
}

// ----- Records, leaving, application pause.

void Match::process_data() {
    Record::sync_with_leaderboard();
    Record& best = Records::high_scores[static_cast<std::size_t>(Match_choice::difficulty_index)];
    // This method can run several times in a match, at game over and again on leaving.
    // old_score_value is not updated here, so a later call stores the current score again instead
    // of missing points gained since.
    if (old_score_value < score) best.store(score);
    bool unlocked = false;
    // Round 5 on easy raises the unlock level to 1, and on normal to 2, even straight from 0. The
    // level never goes down: with 2 stored, round 5 on easy changes nothing. Hard unlocks nothing.
    if (Match_choice::difficulty_index == Difficulty::easy && round >= 5 &&
        Records::unlock.value <= 0) {
        Records::unlock.store(1);
        new_unlock = 1;
        unlocked = true;
    } else if (Match_choice::difficulty_index == Difficulty::normal && round >= 5 &&
               Records::unlock.value < 2) {
        Records::unlock.store(2);
        new_unlock = 2;
        unlocked = true;
    }
    // Raised only by a fresh unlock, so calling this method again for the same match does not set
    // it a second time.
    if (unlocked) Records::new_unlock.store(1);
}

void Match::leave_game() {
    // Whatever match follows is an ordinary one, even if the guided match was left early.
    Match_choice::is_tutorial = false;
    fader->fade_out(true, false);
    if (result_screen) result_screen->on_leave();
    // A match left midway still counts toward the high score and the unlocks.
    process_data();
    if (Match_choice::racket_in_use.racket && Match_choice::racket_in_use.racket->audio)
        Match_choice::racket_in_use.racket->audio->unload_data();
}

void Match::on_application_pause(bool going_away) {
    if (going_away) {
        // The results have to be in the records before these are all stored, or this match's
        // progress would be left out of the save. Coming back opens the pause window, so play does
        // not resume unannounced.
        process_data();
        Records::store_all_data();
    } else {
        start_pause_window();
    }
}

void Match::on_application_quit() {
    // Quitting saves in the same way as going to the background.
    on_application_pause(true);
}
