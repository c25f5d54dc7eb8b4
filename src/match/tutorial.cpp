/*
 * Steps a guided match through four tips, moving forward through an ordered list of steps as the
 * player runs, hits the ball and hits a wall. The match calls in from outside, and each handler
 * compares the current step before advancing it, so a late or repeated event cannot move the
 * lesson back. One tip timer is shared by all tips, and each start overwrites the previous wait.
 * Tips, pointer and continue button may be missing, while the match itself is required.
 */
#include "match/tutorial.h"

#include <glm/vec4.hpp>

#include "core/require.h"
#include "effects/pop_in_out.h"
#include "frontend/button_state.h"
#include "frontend/fade_in.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "match/match.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/text.h"
#include "player/player_input.h"

namespace {

void set_active(platform::Behaviour* behaviour, bool active) {
    if (behaviour) behaviour->game_object().set_active(active);
}

bool is_active(const platform::Behaviour* behaviour) {
    return behaviour && behaviour->game_object().active_in_hierarchy();
}

/// The steering and swing tips in the words of the control in use.
struct Control_words {
    const char* steer;
    const char* swing;
};

Control_words control_words(platform::Device device) {
    constexpr const char* swings_by_itself =
        "Your racket swings by itself\nwhen the ball comes near";
    switch (device) {
        case platform::Device::mouse:
            return {"Click and drag anywhere\nto run around", swings_by_itself};
        case platform::Device::keyboard:
            return {"Use the arrow keys or WASD\nto run around",
                    "Press space to swing\nwhen the ball comes near"};
        case platform::Device::gamepad:
            return {"Push the left stick\nto run around", swings_by_itself};
        case platform::Device::touch:
            break;
    }
    return {"Touch and drag anywhere\nto run around", swings_by_itself};
}

// Hidden tips get their words too, so a tip already names the right control when it appears.
void show_words(Pop* tip, const char* words) {
    if (!tip) return;
    platform::Text* text = tip->game_object().get_in_children<platform::Text>(true);
    if (text && text->text != words) text->text = words;
}

}  // namespace

void Tutorial::awake() {
    if (pointer) {
        pointer->animation.unscaled = true;
        if (Fade_in* fade = pointer->game_object().get<Fade_in>()) fade->animation.unscaled = true;
    }
}

void Tutorial::name_controls() {
    // The words change only with the control in use.
    if (named_device_ == platform::Input::device()) return;
    // The empty optional compares unequal to every device, so the first call gets past the test
    // above and writes the words.
    named_device_ = platform::Input::device();
    const Control_words words = control_words(*named_device_);
    show_words(tip(0), words.steer);
    show_words(tip(1), words.swing);
}

bool Tutorial::start_update(bool appeared) {
    name_controls();
    // The step test lets this happen once, so further running does not restart run_timer. The 30
    // frames count from the first running frame, whether or not the player keeps running.
    if (match->input && match->input->is_running() && step <= Step::waiting_for_run) {
        run_timer.start(run_frames);
        step = Step::ran;
    }
    Pop* first = tip(0);
    if (appeared) {
        set_active(first, true);
        tip_timer.start(tip_frames);
    }
    // Both waits must be over. With the tip shown at frame 0 and the run begun at frame 100, the
    // tip is read at 120 and the run counted at 130, so the round starts then.
    if (is_active(first) && step == Step::ran && tip_timer.elapsed() && run_timer.elapsed()) {
        first->vanish.start();
        return true;
    }
    return false;
}

void Tutorial::play_update() {
    name_controls();
    Pop* swing = tip(1);
    if (continue_button && continue_button->click) {
        tip_timer.start(tip_frames);
        set_active(pointer, false);
        if (Pop* walls = tip(2)) walls->vanish.start();
        match->undo_pause();
        // Index 0 is left alone, and the size test covers a shorter list.
        for (std::size_t i = 1; i <= 2 && i < match->x_display.size(); ++i)
            set_active(match->x_display[i], false);
    }
    if (tip_timer.elapsed_this_frame() && step == Step::wall_hit_explained) {
        step = Step::last_tip;
        set_active(tip(3), true);
    }
    if (step == Step::ball_hit && tip_timer.elapsed() && is_active(swing) &&
        swing->vanish.finished() && !swing->vanish.just_finished())
        swing->vanish.start();
}

// A tip time of zero adds no reading time, so the tip's leave in play_update waits for the racket
// hit.
void Tutorial::on_serve() {
    if (Match_choice::is_tutorial && match->score < 1 && match->half_balls > 15 && tip(1)) {
        tip(1)->game_object().set_active(true);
        tip_timer.start(0.0f);
    }
}

void Tutorial::on_racket_hit() {
    if (step <= Step::ran) step = Step::ball_hit;
}

// A wall hit before any racket hit also counts: the step jumps from ran to wall_hit_explained, and
// on_racket_hit then leaves it there.
void Tutorial::on_wall_hit() {
    if (!Match_choice::is_tutorial || step > Step::ball_hit) return;
    step = Step::wall_hit_explained;
    match->do_pause();
    if (Pop* walls = tip(2)) walls->game_object().set_active(true);
    set_active(pointer, true);
    if (Pop* swing = tip(1)) swing->vanish.start();
    const std::vector<glm::vec4>& colors = match->tuning.ball_colors;
    const glm::vec4 faint = colors.empty() ? glm::vec4(1.0f) : colors[0];
    for (std::size_t i = 1; i <= 2 && i < match->x_display.size(); ++i)
        if (match->x_display[i]) match->x_display[i]->do_preview(faint);
}

void Tutorial::start() {
    require(match, "Tutorial::match");
}
