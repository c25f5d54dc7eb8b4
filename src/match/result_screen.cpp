/*
 * Leads from the end of a match to the next scene: end window, unlock note if there is one, chest
 * count, and a rewarded video that can add points for a second count. game_over fills in the
 * scores and books the points; after that do_update has to run each frame, since it advances the
 * sequences and reacts to clicks, slides and fades as they finish. The match's new_unlock and
 * current_video_state decide which way it goes. awake builds the sequences, whose callbacks rely
 * on the parts that start checks.
 */
#include "match/result_screen.h"

#include <charconv>
#include <string>

#include "audio/sound_player.h"
#include "core/animation_sequence_component.h"
#include "core/global_settings.h"
#include "core/objects.h"
#include "core/require.h"
#include "effects/connect_transform.h"
#include "effects/hit_effect.h"
#include "frontend/child_image_blink.h"
#include "frontend/pop.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/fade_in_button.h"
#include "frontend/fader.h"
#include "frontend/new_chests_marker.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "match/match.h"
#include "platform/ads_service.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/text.h"
#include "player/player_input.h"
#include "frontend/chest_progress_window.h"
#include "progression/records.h"

namespace {

/// Points a watched video must add before it is worth offering.
constexpr int min_points_for_double = 25;
/// Frames of the game-over music's fades around the rewarded video.
constexpr int music_fade_frames = 6;

void show_number(platform::Text& label, int number) {
    // Eleven characters are the most a 32-bit int needs. to_chars writes no terminator, so the
    // returned end marks the length.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    label.text.assign(digits, end);
}

template <class T>
bool is_active(const T& component) {
    return component.game_object().active_in_hierarchy();
}

void burst(Hit_effect& effect) {
    effect.single_spawn();
    if (Connect_transform* connect = effect.game_object().get<Connect_transform>())
        connect->do_connect();
}

// A missing button counts as not clicked, so optional buttons can be passed without a test.
bool clicked(const Button_state* button) {
    return button && button->click;
}

bool slide_out_just_finished(const Button_window& window) {
    return window.slide_in->slide_out.just_finished();
}

void slide_out_on_click(Button_window& window) {
    if (clicked(window.button)) window.slide_in->do_slide_out();
}

/// A result window's button and slide, which the result screen drives.
void require_window(const Button_window* window, const char* what, const char* button,
                    const char* slide_in) {
    // Checked first, because the next two checks read through the window.
    require(window, what);
    require(window->button, button);
    require(window->slide_in, slide_in);
}

bool reward_ready() {
    return platform::Engine::get().ads().is_ready(Fader::reward_placement);
}

}  // namespace

void Result_screen::game_over() {
    game_over_animation.start();
    const int score = match->score;
    const int old_score_value = match->old_score_value;
    show_number(*end_score, score);
    show_number(*old_score, old_score_value);

    // Equalling the old best does not count as a new one.
    const bool new_best = old_score_value < score;
    // The reveal's callback reads new_highscore_labels to decide whether the highscore show runs,
    // so the labels must be set before do_update advances it.
    new_highscore_labels->set_active(new_best);
    score_labels->set_active(!new_best);

    Global_settings::ad_score_counter += score;

    chest_window->add_chest_points_line(Chest_progress_window::score_line,
                                        static_cast<float>(score));
    // Easy adds no difficulty line; normal and hard add the score times their own bonus.
    if (Match_choice::difficulty_index == Difficulty::normal)
        chest_window->add_chest_points_line(Chest_progress_window::normal_bonus_line,
                                            score * Chest_progress_window::normal_bonus, true);
    else if (Match_choice::difficulty_index == Difficulty::hard)
        chest_window->add_chest_points_line(Chest_progress_window::hard_bonus_line,
                                            score * Chest_progress_window::hard_bonus, true);
    // Only the gain over the old best earns this bonus: 40 after a best of 30 counts 10 points,
    // times the factor.
    if (new_best)
        chest_window->add_chest_points_line(Chest_progress_window::highscore_line,
                                            static_cast<float>(score - old_score_value) *
                                                Chest_progress_window::new_highscore_bonus);
    // Comes after the last line is added, as it does again for the video line in do_update.
    chest_window->store_calculation();
}

void Result_screen::do_update() {
    Fader& fader = *match->fader;
    const int new_unlock = match->new_unlock;
    // Both sequences advance through these calls, so their callbacks run before the clicks and
    // slides below are looked at.
    game_over_animation.update();
    highscore_animation.update();
    Chest_progress_window& window = *chest_window;
    window.do_update();

    // Leaving: replay, or on to the chest screen.
    if (window.button_window && clicked(window.button_window->button)) {
        fader.new_scene_name = "game";
        match->leave_game();
    } else if (window.chest_screen_button && clicked(window.chest_screen_button->button)) {
        fader.new_scene_name = "chest";
        match->leave_game();
    }

    // The end window, then the unlock note when a difficulty was unlocked, then the chests.
    slide_out_on_click(*unlock_window);
    slide_out_on_click(*end_window);
    const bool end_gone = slide_out_just_finished(*end_window);
    // Without an unlock the end window leads straight here. With one, the branch below shows the
    // note first, and the note's own slide-out opens the chests on a later frame.
    if (slide_out_just_finished(*unlock_window) || (end_gone && new_unlock <= 0)) {
        window.game_object().set_active(true);
        if (window.button_window) window.button_window->game_object().set_active(true);
    } else if (end_gone && new_unlock > 0) {
        // A new_unlock of 1 shows the normal note and 2 the hard note; zero or less means nothing
        // was opened.
        normal_unlock->set_active(new_unlock == 1);
        hard_unlock->set_active(new_unlock == 2);
        unlock_window->game_object().set_active(true);
    }

    // The points start counting only once the button window has finished its animation.
    if (window.button_window && window.button_window->slide_in &&
        window.button_window->slide_in->animation.just_finished())
        window.do_start();

    // Runs once per count, because started is cleared at the end of the block. It is reached after
    // the first count and again after the one that follows a video.
    if (window.started && window.finished()) {
        if (window.buttons) window.buttons->game_object().set_active(true);
        if (window.chest_screen_button)
            if (auto* marker = window.chest_screen_button->game_object().get<New_chests_marker>())
                marker->do_update(current_video_state == video_state::watched);
        // Offered only if no video was watched, at least 25 points can be gained and an ad is
        // ready; 24 points bring no offer.
        if (current_video_state != video_state::watched &&
            window.points_for_double >= min_points_for_double && reward_ready()) {
            if (window.reward) window.reward->game_object().set_active(true);
        } else {
            // After the second count this takes the state out of watched, so a later fade cannot
            // book the video line again.
            current_video_state = video_state::nothing;
        }
        window.started = false;
    }

    // Once the state is started, further clicks on the reward button do nothing.
    if (clicked(window.reward_button) && current_video_state == video_state::nothing) {
        fader.fade_out(false, true);
        current_video_state = video_state::started;
        game_over_music->start_fade(music_fade_frames);
    }

    // The state test makes this run once, even if rewarded_ad_finished stays set over several
    // frames.
    if (fader.rewarded_ad_finished && current_video_state == video_state::started) {
        if (window.reward) window.reward->game_object().set_active(false);
        // Hidden during the second count; the block that handles a finished count shows them
        // again.
        if (window.buttons) window.buttons->game_object().set_active(false);
        fader.fade_in_overlay();
        game_over_music->start_fade_in(music_fade_frames);
        current_video_state = video_state::watched;
    }

    // Only the fade back in after the video grants the doubled points: a fade that leaves
    // the scene (the home button during the second count) must not book them again.
    if (fader.fade.just_finished() && !fader.is_fade_out &&
        current_video_state == video_state::watched) {
        // The line has to be added and stored before do_start begins the second count.
        window.add_chest_points_line(Chest_progress_window::video_line,
                                     static_cast<float>(window.points_for_double));
        window.store_calculation();
        window.do_start();
    }
}

bool Result_screen::shown() const {
    return is_active(*end_window) || is_active(*chest_window);
}

void Result_screen::on_leave() {
    // The music may never have started, as the reveal plays it only when the play_music record is
    // above zero.
    if (game_over_music->audio && game_over_music->audio->is_playing())
        game_over_music->start_fade(music_fade_frames);
}

// ----- Set-up and the sequences.

void Result_screen::start() {
    // match itself is checked in awake, which already reads its tuning.
    require(match->fader, "Result_screen: the match's fader");
    require_window(end_window, "Result_screen::end_window", "Result_screen::end_window->button",
                   "Result_screen::end_window->slide_in");
    require_window(unlock_window, "Result_screen::unlock_window",
                   "Result_screen::unlock_window->button",
                   "Result_screen::unlock_window->slide_in");
    require(chest_window, "Result_screen::chest_window");
    require(end_score, "Result_screen::end_score");
    require(old_score, "Result_screen::old_score");
    require(score_labels, "Result_screen::score_labels");
    require(new_highscore_labels, "Result_screen::new_highscore_labels");
    require(normal_unlock, "Result_screen::normal_unlock");
    require(hard_unlock, "Result_screen::hard_unlock");
    require(game_over_music, "Result_screen::game_over_music");
    require(pling1, "Result_screen::pling1");
    require(pling2, "Result_screen::pling2");
    require(border, "Result_screen::border");
    require(new_highscore, "Result_screen::new_highscore");
    // The index is compared with the size first, so a list that is too short is reported as a
    // missing part instead of being read past its end.
    for (std::size_t i = 0; i < 2; ++i)
        require(i < highscore_effects.size() ? highscore_effects[i] : nullptr,
                "Result_screen::highscore_effects (two)");
}

void Result_screen::awake() {
    require(match, "Result_screen::match");
    Objects::activate_only(end_difficulty_chips, Match_choice::difficulty_index);
    game_over_animation.keyframe_times = match->tuning.game_over_keyframes;
    highscore_animation.keyframe_times = match->tuning.highscore_keyframes;
    generate_animations();
    create_highscore_animation();
}

void Result_screen::generate_animations() {
    // The game-over reveal.
    game_over_animation.next_keyframe({}, [this] {
        // Opened before the labels are queried below: active_in_hierarchy is false for an object
        // whose parent is inactive.
        end_window->game_object().set_active(true);
        match->reset_x_display();
        match->fader->fade_out_background();
        match->input->disabled = true;
        if (Records::play_music.value > 0) game_over_music->play();
        Button_state* button = end_window->button;
        // On a new best the button stays hidden until the last step of the highscore show.
        // Otherwise it is there at once, and its own animation, if it has one, is stopped and kept
        // from starting when enabled.
        if (new_highscore_labels->active_in_hierarchy()) {
            highscore_animation.start();
            button->game_object().set_active(false);
        } else {
            if (auto* animation = button->game_object().get<Animation_sequence_component>()) {
                animation->start_on_enable = false;
                animation->animation.stop();
            }
        }
    });
}

void Result_screen::create_highscore_animation() {
    // Hides what the three steps then bring back in turn: the label, the score, and the border
    // together with the button.
    highscore_animation.start_callback = [this] {
        border->set_active(false);
        new_highscore->set_active(false);
        end_score->game_object().set_active(false);
    };
    highscore_animation.next_keyframe({}, [this] {
        new_highscore->set_active(true);
        pling1->play();
        burst(*highscore_effects[0]);
    });
    highscore_animation.next_keyframe({}, [this] {
        end_score->game_object().set_active(true);
        // Started after the score is active again; a score without a Pop simply appears.
        if (Pop* pop = end_score->game_object().get<Pop>()) pop->animation.start();
        pling2->play();
        burst(*highscore_effects[1]);
    });
    highscore_animation.next_keyframe({}, [this] {
        border->set_active(true);
        if (Child_image_blink* blink = border->get<Child_image_blink>()) blink->animation.start();
        // Comes back last, so the end window cannot be clicked away while the show is running.
        end_window->button->game_object().set_active(true);
    });
}
