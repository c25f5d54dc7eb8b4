/*
 * Once per round the code here decides whether a coin appears, places it, and lets its timed
 * sequence run out or a trigger contact cut it short. The index picked by the check is kept in
 * last_index, and collection later reads it to choose the ball's settings, so the check must come
 * first. Collection also shows the pulsing icon, which the reset tells to stop. The same coin
 * object is switched on and off rather than created anew.
 */
#include "opponents/power_up.h"

#include <algorithm>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "core/chance.h"
#include "core/lists.h"
#include "core/require.h"
#include "core/tint.h"
#include "effects/hit_effect.h"
#include "ball/ball_trail.h"
#include "frontend/alpha_pulse.h"
#include "frontend/vanish.h"
#include "opponents/arena_marker_tiles.h"
#include "match/match.h"
#include "platform/collider.h"
#include "platform/events_writer.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace {

/// The coin lies 450 frames (15 s), then blinks out over 49.
constexpr int lying_frames = 450;
constexpr int vanish_frames = 49;

Alpha_pulse* icon_blink(platform::Image* icon) {
    return icon->game_object().get<Alpha_pulse>();
}

/// The world position of one of the layout's marker tiles: one of the first three when the
/// third is a drawn tile, else one of the first two. False when the layout has none.
bool coin_place(const Match& match, glm::vec3& position) {
    // On false, position is left untouched, and the caller then keeps the coin where it was.
    if (!match.current_power_up_tiles) return false;
    const std::vector<platform::Transform*>& tiles = match.current_power_up_tiles->tiles;
    if (tiles.empty()) return false;
    const bool third =
        tiles.size() >= 3 && tiles[2]->game_object().get<platform::Sprite_renderer>();
    // A single tile gives count 1 and so index 0; four tiles whose third has no sprite renderer
    // give 2.
    const int count = third ? 3 : static_cast<int>(std::min<std::size_t>(tiles.size(), 2));
    position = tiles[static_cast<std::size_t>(platform::Random::range(0, count))]->position();
    return true;
}

}  // namespace

Power_up::Power_up() {
    // The callbacks below follow the order of these times: the blink starts at frame 450 and the
    // object goes inactive at 499. They capture this, so the coin must stay at one address.
    fade_animation.keyframe_times = {lying_frames, vanish_frames};
    fade_animation.next_keyframe({}, [this] { power_up_sprite->animation.start(); });
    fade_animation.next_keyframe({}, [this] { game_object().set_active(false); });
}

// Rounds 1 and 2 are fixed and draw no random number. Round 4 is refused only if the previous
// check granted; otherwise it uses the ramp like later rounds. The comparison is strict: at a ramp
// value of 0.45, a draw of 0.30 grants and 0.45 does not.
void Power_up::check_activation(int round) {
    bool granted = false;
    if (round == 1)
        granted = false;
    else if (round == 2)
        granted = true;
    else if (round == 4 && last_round_result)
        granted = false;
    else
        granted = platform::Random::value() < current_ramp_value;
    // Stored before the early return below, so a grant counts for round 4 and for the ramp even
    // when there is no kind to offer.
    last_round_result = granted;
    // The ramp runs for the fixed rounds too.
    Chance::step_ramp(granted, rng, current_ramp_value, match->tuning.power_up_ramp_value);
    if (!granted || ball_settings.empty()) return;

    game_object().set_active(true);
    // Never the same kind twice in a row; with a single kind there is nothing else to offer.
    last_index = Lists::random_index(ball_settings, last_index);
    const Ball_settings* kind = ball_settings[static_cast<std::size_t>(last_index)];
    // A null entry leaves both icons with their previous pictures.
    if (kind) {
        power_up_icon->sprite = kind->power_up_icon_ui;
        coin_icon->sprite = kind->power_up_icon;
    }
    // An earlier appearance may have left the reused sprite faded, so each one begins opaque.
    Tint::set_alpha(*power_up_sprite->sprite, 1.0f);
    fade_animation.start();

    glm::vec3 position{0.0f};
    if (coin_place(*match, position)) transform().set_position(position);
}

// The coin, the ramp and last_index stay as they are, so the next offer still avoids the last
// kind.
void Power_up::do_reset() {
    match->ball->set_ball_settings(match->ball->normal_settings);
    if (Alpha_pulse* blink = icon_blink(power_up_icon)) blink->disable = true;
}

void Power_up::update() {
    fade_animation.update();
}

void Power_up::on_trigger_enter(platform::Collider& other) {
    // Before the first offer last_index is -1, which would index outside the list.
    if (last_index < 0 || last_index >= static_cast<int>(ball_settings.size())) return;
    Ball* ball = match->ball;

    if (ball->game_object().active_in_hierarchy() && match->chest_effect) {
        match->chest_effect->transform().set_position(ball->real->position());
        match->chest_effect->single_spawn();
    }
    if (other.game_object().layer != match->ball_layer) {
        second_effect->transform().set_position(power_up_sprite->transform().position());
        second_effect->single_spawn();
    }
    if (match->ball_trail->active) match->ball_trail->pause();
    ball->set_ball_settings(ball_settings[static_cast<std::size_t>(last_index)]);
    platform::event("power_up").field("kind", last_index);
    match->reset_wall_hits();

    // Deactivating the coin also ends its updates, so the lying and vanishing sequence goes no
    // further.
    game_object().set_active(false);
    power_up_icon->game_object().set_active(true);
    if (Alpha_pulse* blink = icon_blink(power_up_icon)) blink->disable = false;
    match->reward_sound->play();
}

// power_up_sprite is checked before its sprite is read through it. An empty ball_settings is not
// refused here; the activation check then shows no coin.
void Power_up::require_parts() const {
    require(match, "Power_up::match");
    require(power_up_icon, "Power_up::power_up_icon");
    require(second_effect, "Power_up::second_effect");
    require(coin_icon, "Power_up::coin_icon");
    require(power_up_sprite, "Power_up::power_up_sprite");
    require(power_up_sprite->sprite, "Power_up::power_up_sprite->sprite");
}

void Power_up::start() {
    require_parts();
}
