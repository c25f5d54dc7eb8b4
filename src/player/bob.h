#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "core/animation_sequence.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "core/timer.h"
#include "platform/behaviour.h"
#include "platform/contact_point.h"
#include "progression/racket_in_use.h"

class Character;
class Player_input;
class Racket;
class Sound_player;

class Match;
namespace platform {
class Circle_collider;
class Collider;
class Sprite_renderer;
class Transform;
}  // namespace platform

/// The player's figure. While the stick is held it runs in the stick's direction, ramping
/// up to full speed and sliding along walls; released, it stops with a springy settle and
/// breathes while standing. It swings the racket, by itself when the ball comes into reach
/// (touch mode) or with the space bar (keyboard mode). A ghost or the chef's knife knocks it
/// back, costs half a ball, and leaves it flashing and untouchable for a while.
///
/// Driven by the match controller: do_update once per frame, after the input and the ball;
/// the match tuning comes from Match::instance. The figure's body is the Character in `character`.
///
/// Set-up order for a builder: the figure (character), the parts below, then `racket_in_use`; the
/// object must sit on the figure's root (where the rigid_body body is) so that the contacts of
/// the reach circle and of the body collider reach it.
class Bob final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    // ----- Scene references.

    /// Footstep sounds (two), played by play_step.
    std::vector<Sound_player*> steps;
    /// The racket's reach circle around the player (a trigger).
    platform::Circle_collider* swing_collider = nullptr;
    /// The two hand parts that hold the racket.
    platform::Transform* fingers = nullptr;
    platform::Transform* rthumb = nullptr;
    /// The figure's shadow (faded by the match animations).
    platform::Sprite_renderer* shadow_sprite = nullptr;
    Character* character = nullptr;
    /// Played together when the player is hurt.
    Sound_player* punch = nullptr;
    Sound_player* scream = nullptr;
    /// Played when a gold racket hits the ball.
    Sound_player* gold_sparkle = nullptr;
    Racket* racket = nullptr;
    /// The swing effect object; it carries a Swing_collider.
    platform::Transform* swing_effect = nullptr;
    /// Reach indicator of touch mode.
    platform::Sprite_renderer* cursor = nullptr;
    /// The stick it follows; when unset before the first frame, the match controller's (one
    /// of them is required).
    Player_input* input = nullptr;

    // ----- Run-time state.

    state_machine::State_machine state_machine;
    state_machine::State stand, run, swing, cooldown;
    /// The dash, shared by the swing and the knock-back: [2, 5] frames.
    Animation_sequence swing_animation;
    /// The settle when the figure stops running: [5] frames.
    Animation_sequence bounce_back;
    /// The sequence started last by start_animation; advanced each frame.
    Animation_sequence* current_animation = nullptr;
    /// Acceleration ramp.
    Timer acc_timer;
    /// Untouchable period after a hit.
    Timer invincible_timer;
    /// Pause between swings, and the turn-over that ends 3 frames before it.
    Timer racket_cooldown;
    Timer racket_flip_cooldown;
    /// One blink cycle while untouchable.
    Timer blink_timer;
    /// Length of the swing state.
    Timer swing_timer{1};
    /// The running dash is a knock-back, not a swing.
    bool pain = false;
    /// The vector of the next dash.
    glm::vec2 jump_vector{0.0f};
    /// The feet box's contacts of this frame.
    std::array<platform::Contact_point, 10> wall_contacts{};
    /// Distinct wall normals of this frame.
    std::vector<glm::vec2> contact_normals;
    /// Next footstep sound, 0 or 1.
    int step_index = 0;
    /// The run direction of the previous running frame.
    glm::vec2 last_run_vector{0.0f};
    /// The racket in use; set by the match controller before the figure starts.
    Racket_in_use racket_in_use;
    /// Idle and running squash cycles (keyframe times: scene; defaults when left empty).
    Animation_sequence breathing, running, start_running;

    Bob();

    /// Stops the game naming the first part the builder did not give: every scene reference
    /// but the input (which start may take from the match) and the figure's parts Bob drives.
    void require_parts() const;
    /// Checks the parts, builds the cycles, the dash, the settle and the states; starts
    /// standing.
    void awake() override;
    /// Applies the racket_in_use, shows the cursor in touch mode, finds the input.
    void start() override;

    /// The per-frame step: facing pivot, blinking, invincibility, racket timers and the
    /// keyboard swing, the states, the figure, the current sequence.
    void do_update();
    /// Faces the stick's run direction, unless it is (0, 0).
    void turn();
    /// Stops the other sequences, starts a and makes it the current one.
    void start_animation(Animation_sequence& a);
    /// Resets the figure's display and lean, stops every sequence, normal sprites.
    void stop_animations();
    /// Disables the body collider: no ghost or knife can touch the figure.
    void make_invincible();
    /// Display upright, scale (1/scale, scale, 1), feet kept on the floor line.
    void change_scale(float scale);
    /// change_scale, then a lean of up to 10° growing with the speed.
    void update_scale(float y_scale);
    /// Keeps the squashed display's lowest edge on the floor line, both axes.
    void fix_bounce_back();
    /// Plays the next footstep sound (for animation events).
    void play_step();
    /// A swing: lunge along the aim direction, racket to the other side, tilt, cooldown.
    void do_racket_swing();

    /// direction slid along the walls of the first n entries of wall_contacts: unchanged
    /// when it does not point into a wall, the wall's tangent on its side when it does,
    /// (0, 0) in a corner (and, in keyboard mode, head-on). Fills contact_normals.
    glm::vec2 wall_slide_direction(glm::vec2 direction, int n);

    /// Contacts: the ball in reach swings the racket (touch mode); a ghost or a knife hurts.
    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_stay(platform::Collider& other) override;

private:
    void build_cycles();
    void build_states();
    void handle_contact(platform::Collider& other);
    void get_hurt(platform::Collider& other);
    void running_step();
    void racket_step();
    void apply_racket_in_use();
    void show_minus_half();
    bool ready_to_swing() const;
    platform::Transform* lean_pivot() const;
};
