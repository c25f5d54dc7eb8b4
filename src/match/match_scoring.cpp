/*
 * Keeps the score, the strikes and the ball reserve, and passes changes on to labels, marks,
 * sounds and events. A wall hit adds a strike; one too many clears the strikes, hides the ball and
 * takes a whole ball from the reserve. The reserve is counted in half balls, and once it is used
 * up the state machine goes to game over. Each round sets the reserve anew.
 */
#include <cstdio>

#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "ball/ball_trail.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/score_drop_animation.h"
#include "frontend/message_window.h"
#include "match/ball_reserve_display.h"
#include "match/match.h"
#include "match/tutorial.h"
#include "opponents/power_up.h"
#include "effects/plus_one.h"
#include "effects/pop_in_out.h"
#include "platform/audio_source.h"
#include "platform/events_writer.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "player/character.h"

namespace {

// Decimal text of a small number without touching the heap (the label keeps its
// capacity, so the assignment does not allocate once warm).
void set_number(platform::Text& label, int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so the text
    // is not cut.
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%d", value);
    // A negative length means that formatting failed; the label is then emptied.
    label.text.assign(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool doubles_strikes(const Ball& ball) {
    return ball.settings && ball.settings->double_x;
}

}  // namespace

// Changes the number only; the label follows when add_score_point runs, so that has to come
// afterwards.
void Match::add_points(int points) {
    score += points;
    platform::event("score").field("value", score);
}

void Match::shake(glm::vec2 direction) {
    screen_shake = direction * tuning.screen_shake_value;
}

void Match::ball_hit_by_racket() {
    tutorial->on_racket_hit();
}

void Match::ball_served() {
    tutorial->on_serve();
}

// The character may be null; then the label still updates but no plus-one appears.
void Match::add_score_point(Character* character) {
    set_number(*score_ui, score);
    if (Score_drop_animation* animation = score_ui->game_object().get<Score_drop_animation>())
        animation->animation.start();
    if (character && character->plus_one_point)
        Plus_one::pool.activate_with_position(character->plus_one_point->position());
}

// With a limit of 3, hits one to three each pop in a mark (k = 0 to 2). The fourth (k = 3)
// replaces the marks with minus_full and loses the ball. With doubled strikes the limit is 6 and
// the seventh hit does so.
void Match::add_wall_hit() {
    const int k = wall_hits;
    const int m = max_x();

    // Doubled strikes share a sound in pairs: k = 0 and 1 use sound 0, and the losing hit, k = 6,
    // uses sound 3, just as k = 3 does normally.
    const int sound = doubles_strikes(*ball) ? k / 2 : k;
    if (sound >= 0 && sound < static_cast<int>(wall_hit_sounds.size()) && wall_hit_sounds[sound]) {
        platform::Audio_source& hit = *wall_hit_sounds[static_cast<std::size_t>(sound)];
        hit.transform().set_position(ball->transform().position());  // where it hit
        hit.play();
    }

    if (k < m) {
        if (k < static_cast<int>(x_display.size())) {
            Pop_in_out& mark = *x_display[static_cast<std::size_t>(k)];
            mark.game_object().set_active(true);
            mark.do_pop_in();
        }
    } else {
        for (Pop_in_out* mark : x_display)
            mark->game_object().set_active(false);
        minus_full->game_object().set_active(true);
        minus_full->do_pop_in();
        power_up->do_reset();
    }

    wall_hits = k + 1;
    // Sent before the count is cleared, so a losing hit reports 4, or 7 with doubled strikes.
    platform::event("wall_hit").field("value", wall_hits);
    if (wall_hits > m) {
        wall_hits = 0;
        platform::event("ball_lost");
        ball->ball_container->game_object().set_active(false);
        ball_timer.start(serve_after_loss_frames);
        // Two half balls are one whole ball.
        substract_balls(2);
        ball_trail->active = false;
    }

    // Worked out after the possible clearing above: a lost ball goes back to colour 0, while the
    // marks are recoloured only if strikes remain.
    const int color_index = calculate_ball_color_index();
    if (color_index >= 0 && color_index < static_cast<int>(tuning.ball_colors.size())) {
        const glm::vec4 color = tuning.ball_colors[static_cast<std::size_t>(color_index)];
        ball->renderer->color = color;
        if (wall_hits > 0) change_color_x(color);
    }

    tutorial->on_wall_hit();
}

void Match::reset_wall_hits() {
    // The event is sent only if there were strikes to clear; colour and marks are reset either
    // way.
    if (wall_hits != 0) platform::event("wall_hit").field("value", 0);
    wall_hits = 0;
    if (!tuning.ball_colors.empty()) ball->renderer->color = tuning.ball_colors[0];
    reset_x_display();
}

void Match::reset_x_display() {
    for (Pop_in_out* mark : x_display)
        mark->do_pop_out();
    minus_full->do_pop_out();
}

void Match::change_color_x(glm::vec4 color) {
    for (Pop_in_out* mark : x_display)
        mark->set_color(color);
}

int Match::calculate_ball_color_index() const {
    // Rounding up maps doubled strikes 1 to 6 onto colours 1, 1, 2, 2, 3, 3, so both modes share
    // the same four colours.
    return doubles_strikes(*ball) ? (wall_hits + 1) / 2 : wall_hits;
}

int Match::max_x() const {
    return doubles_strikes(*ball) ? 6 : 3;
}

void Match::substract_balls(int half_balls_lost) {
    half_balls -= half_balls_lost;
    platform::event("half_balls").field("value", half_balls);
    if (half_balls <= 0) state_machine.state = &game_over_state;
    fading_balls += half_balls_lost;
    // The loss and round-start animations drive the same display, so each is stopped before the
    // other starts.
    ball_display->start_animation.stop();
    ball_display->animation.start();
}

bool Match::is_round_end() const {
    // Integer division ends round n once the score reaches n times round_score; points beyond that
    // count towards the next round.
    return score / round_score >= round;
}

void Match::grant_round_reserve() {
    // Four half balls are two balls. A round listed twice cuts twice, and the cut stays in
    // max_half_balls for later rounds.
    for (int change_round : current_difficulty.balls_change_rounds)
        if (change_round == round) max_half_balls -= 4;
    ball_display->game_object().set_active(true);
    ball_display->old_balls_number = 0;
    half_balls = max_half_balls;
    platform::event("half_balls").field("value", half_balls);
    ball_display->animation.stop();
    ball_display->start_animation.start();
    char buffer[64];
    // The precision arguments bound both strings, so they need no terminator. The reserve is shown
    // in whole balls: 6 half balls read as 3.
    const int length =
        std::snprintf(buffer, sizeof buffer, "%.*s%d\r\n%d%.*s",
                      static_cast<int>(round_string.size()), round_string.data(), round,
                      half_balls / 2, static_cast<int>(balls_string.size()), balls_string.data());
    round_window->text->text.assign(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}
