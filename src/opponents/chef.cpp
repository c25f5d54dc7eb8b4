/*
 * Drives the chef's knife swing and the big ghost's hurt reaction as two keyframe sequences whose
 * callbacks are built once in awake. Starting a swing puts the ghost in its chef state, and that
 * state's update calls back here to advance both sequences. Their end callbacks or the end-of-hurt
 * check then hand the ghost back to floating or send it away. Ghost and chef share the ghost's
 * state machine, impulse and hit points, so a sequence that is started while the ghost is in
 * another state does not advance.
 */
#include "opponents/chef.h"

#include "core/require.h"
#include "core/tint.h"
#include "core/transforms.h"
#include "effects/figure_sprite_sets.h"
#include "match/match.h"
#include "effects/plus_one.h"
#include "opponents/ghost.h"
#include "platform/game_object.h"
#include "platform/rigid_body.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "player/character.h"
#include "player/racket.h"

namespace {

void set_active(platform::Transform* transform, bool active) {
    transform->game_object().set_active(active);
}

/// Cubic ease-out of the swing: fast out, slowing into the reach angle.
float swing_ease(float t) {
    // Half-way through, t = 0.5 gives u = -0.5 and a result of 0.875, so most of the reach is
    // covered in the first half; t = 0 gives 0 and t = 1 gives 1.
    const float u = t - 1.0f;
    return 1.0f + u * u * u;
}

}  // namespace

Chef::Chef() {
    // Swing out, then recover; a scene may retime both.
    animation.keyframe_times = {4, 6};
    // One time for each of the three hurt segments added in awake. Times are set in the
    // constructor and not in awake, so values a scene sets in between survive.
    hurt.keyframe_times = {5, 5, 5};
}

// The order matters: each pointer is checked before a later line reads through it.
void Chef::require_parts() const {
    require(match, "Chef::match");
    require(ghost, "Chef::ghost");
    require(ghost->character, "Chef::ghost->character");
    require(ghost->character->display, "Chef::ghost->character->display");
    require(ghost->character->renderer, "Chef::ghost->character->renderer");
    require(ghost->character->sprites, "Chef::ghost->character->sprites");
    require(ghost->character->rigid_body, "Chef::ghost->character->rigid_body");
    require(racket, "Chef::racket");
    require(racket->racket, "Chef::racket->racket");
    require(swing_collider, "Chef::swing_collider");
    require(trigger, "Chef::trigger");
    require(knife_swing, "Chef::knife_swing");
}

void Chef::awake() {
    require_parts();
    animation.next_keyframe(
        [this](float t) {
            const float e = swing_ease(t);
            racket->change_angle(e * match->tuning.knife_reach_angle);
            set_tilt(e * static_cast<float>(racket->racket_sign) * match->tuning.swing_tilt_angle);
        },
        [this] {
            // The strike: the knife jumps to the other side and its hit area goes live.
            racket->flip_racket();
            // The tilt depends on racket_sign, so it is set again here with the sign read after
            // the flip.
            racket->change_angle(match->tuning.knife_reach_angle);
            set_tilt(match->tuning.swing_tilt_angle * static_cast<float>(racket->racket_sign));
            const Character& character = *ghost->character;
            knife_swing->set_position(character.middle->position());
            Transforms::set_sprite_direction(*knife_swing, glm::vec2(character.rotate->up()));
            knife_swing->game_object().set_active(false);
            knife_swing->game_object().set_active(true);
            set_active(swing_collider, true);
        });
    // No per-frame function: the struck pose holds for the whole segment, then everything returns
    // to rest at once.
    animation.next_keyframe({}, [this] {
        set_tilt(0.0f);
        set_active(trigger, true);
        ghost->state_machine.state = &ghost->floating_state;
        racket->change_angle(0.0f);
        racket->flip_x();
        set_knife_visible(false);
    });

    hurt.start_callback = [this] {
        Character& character = *ghost->character;
        Transforms::set_sprite_direction(*character.display, ghost->impulse);
        // No character is passed, unlike for a small ghost's death, because the chef places its
        // own label just below.
        match->add_score_point(nullptr);
        if (last_plus) {
            last_plus->transform().set_position(character.plus_one_point->position());
            last_plus->game_object().set_active(true);
        }
    };
    hurt.next_keyframe([this](float t) { ghost->character->update_spring(t, 0.86f); },
                       [this] {
                           Character& character = *ghost->character;
                           // A quarter turn of the impulse: (2, 1) becomes (1, -2), whose dot
                           // product with it is 0. The remaining spring segments therefore work
                           // across the line of the hit.
                           const glm::vec2 side{ghost->impulse.y, -ghost->impulse.x};
                           Transforms::set_sprite_direction(*character.display, side);
                           if (ghost->hit_points > 0) character.sprites->change_sprite(0);
                       });
    // Running from 1 down to 0 starts this segment at the spring value where the first one ended,
    // and ends it where the third begins.
    hurt.next_keyframe([this](float t) { ghost->character->update_spring(1.0f - t, 0.93f); });
    hurt.next_keyframe([this](float t) { ghost->character->update_spring(t, 0.93f); });
}

void Chef::start() {
    // One label of its own, never returned to the pool, shown again at every hit.
    last_plus = Plus_one::pool.activate();
    if (last_plus) {
        last_plus->game_object().set_active(false);
        last_plus->keep = true;
    }
}

// Leaves the trigger on, so callers that want it off must switch it off afterwards, as start_swing
// and hide_for_hit do.
void Chef::reset_animations() {
    ghost->character->reset_animations();
    racket->reset();
    animation.stop();
    set_active(trigger, true);
    set_knife_visible(false);
    set_active(swing_collider, false);
}

void Chef::start_swing() {
    reset_animations();
    ghost->state_machine.state = &ghost->chef_state;
    // The chef state does not run the ghost's own movement, so no drag would slow it and it would
    // glide on through the swing.
    ghost->character->rigid_body->set_velocity(glm::vec2(0.0f));
    animation.start();
    // No second swing can start during this one.
    set_active(trigger, false);
    set_knife_visible(true);
}

void Chef::do_update() {
    // The hit area was live for the physics steps of one frame.
    set_active(swing_collider, false);
    // Must follow the line that switches the hit area off. The strike callback inside this update
    // switches it on, and clearing it afterwards would end it before any physics step saw it.
    animation.update();
    hurt.update();

    if (hurt.just_finished()) {
        Character& character = *ghost->character;
        // The bobbing resumes with the phase it was computed at last.
        ghost->float_offset = ghost->current_float_value;
        if (ghost->hit_points <= 0) {
            // Defeated: it keeps the hurt look and drifts out on the side it faces.
            character.sprites->change_sprite(1);
            Tint::set_alpha(*character.renderer, match->tuning.transparent_alpha);
            // The leaving state removes the ghost by its x distance alone, so the heading set next
            // has to be purely horizontal.
            ghost->state_machine.state = &ghost->leaving_state;
            character.change_direction(character.turned_right() ? glm::vec2(1.0f, 0.0f)
                                                                : glm::vec2(-1.0f, 0.0f));
            character.set_direction();
        } else {
            ghost->state_machine.state = &ghost->floating_state;
        }
    }
    ghost->character->set_direction();
}

// The trigger stays off while the ghost rises; entering the floating state turns it on.
void Chef::prepare_spawn() {
    set_active(trigger, false);
    racket->change_angle(0.0f);
    racket->racket_sign = -1;
    racket->set_flip(-1.0f);
    set_knife_visible(false);
}

// Called after reset_animations, which turns the trigger on. The label comes back when the hurt
// animation starts, the trigger when the ghost floats again.
void Chef::hide_for_hit() {
    set_active(trigger, false);
    if (last_plus) last_plus->game_object().set_active(false);
}

void Chef::set_knife_visible(bool visible) {
    racket->racket->game_object().set_active(visible);
}

void Chef::set_tilt(float degrees) {
    if (platform::Transform* pivot = ghost->character->renderer->transform().parent())
        pivot->set_local_euler_angles({0.0f, 0.0f, degrees});
}
