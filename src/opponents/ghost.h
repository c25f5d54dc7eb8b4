#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/animation_sequence.h"
#include "core/pool.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "core/timer.h"
#include "platform/behaviour.h"
#include "platform/transform.h"

class Match;
namespace platform {
class Sprite_mask;
struct Collision;
}  // namespace platform

class Character;
class Chef;
class Sound_player;

/// A floating opponent. It drifts through the arena with a first-order drag model, bobs
/// above its floor point, keeps off the arena border and away from other ghosts, idles now
/// and then, and hunts the player when the match controller picks it. It rises out of a
/// hole in the floor when taken from its pool, is hit by the ball, dies with a knock-back
/// dash, a fall and a fade, and goes back to its pool.
///
/// Match objects have no per-frame logic of their own: the match controller clears and sets
/// `hunt`, stores `check_walls()` into `angel_range` and calls `do_update()` every frame.
///
/// Set-up by a scene builder, per kind (on the template the pool copies): the scene
/// references (character, display = character's squash container, the three sounds, hole,
/// shadow_sprite), the tuning fields, and `animation.keyframe_times` (three segments: rise,
/// hold, settle). Everything else is built when the object is first activated.
class Ghost final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    /// Checks that the builder gave match.
    void start() override;

    /// An allowed range of headings: those at most half_range degrees from direction.
    struct Angle_range {
        /// Unit centre of the allowed headings.
        glm::vec2 direction{0.0f};
        /// Degrees; 180 allows every heading.
        float half_range = 0.0f;
    };

    /// Kinds, equal to the index of the kind's pool in ghost_pools (and the "kind" of the
    /// ghost events).
    enum Kind : int { normal_type = 0, nasty_type = 1, big_type = 2, easy_type = 3 };

    // ----- Scene references.

    Sound_player* punch = nullptr;
    Sound_player* pop = nullptr;
    Sound_player* scream = nullptr;
    /// The squash container; snapped to the nearest axis after the knock-back dash.
    platform::Transform* display = nullptr;
    /// The ghost's figure.
    Character* character = nullptr;
    /// The two death sequences (keyframe times set when created).
    Animation_sequence die;
    Animation_sequence die2;
    /// The appear sequence; keyframe times from the scene, three segments.
    Animation_sequence animation;
    /// The floor hole the ghost rises from.
    platform::Sprite_mask* hole = nullptr;
    /// The ghost's floor shadow.
    platform::Transform* shadow_sprite = nullptr;

    // ----- Tuning, per kind.

    /// 0 normal, 1 nasty, 2 big (carries the Chef), 3 easy.
    int type = normal_type;
    /// Extra margin (world units) by which the roaming field keeps off the arena border.
    float wall_sensor_radius = 0.0f;
    /// Reach beyond the figure's radius within which the ghost may be picked to hunt.
    float player_sensor = 2.5f;
    /// The ghost may ever idle.
    bool lazy_at_all = true;
    /// Hits it takes (only the big ghost survives a hit).
    int max_hit_points = 1;
    /// Cruising speed, world units per second.
    float max_speed = 1.8f;
    /// Rate (per second) at which the velocity approaches the cruising velocity.
    float drag = 3.4f;
    /// Scale of the bobbing amplitude.
    float float_factor = 1.0f;
    /// The ghost may be picked to hunt.
    bool do_hunt = true;

    // ----- Run-time state.

    state_machine::State_machine state_machine;
    state_machine::State start_state;
    state_machine::State floating_state;
    state_machine::State chef_state;
    state_machine::State empty_state;
    state_machine::State leaving_state;
    /// One bobbing cycle.
    Timer floating_timer;
    /// Time until the next heading decision.
    Timer direction_timer;
    /// Forces a heading decision at the first floating update.
    bool float_start = false;
    /// Set by the match controller on the one ghost that hunts this frame.
    bool hunt = false;
    /// Idling: no propulsion.
    bool lazy = false;
    int hit_points = 0;
    /// The allowed heading range of this frame (written by the match controller).
    Angle_range angel_range;
    /// Seconds spent lazy, and seconds of movement, since the last reset.
    float lazy_counter = 0.0f;
    float time_counter = 0.0f;
    /// Phase of the bobbing, in cycles, and the phase computed last.
    float float_offset = 0.0f;
    float current_float_value = 0.0f;
    /// A ball contact waiting to be processed.
    bool hit = false;
    /// The roaming field.
    platform::Rect field{};
    /// The Chef on the same object, or null: only the big kind carries one, so the guards on
    /// it stay.
    Chef* chef = nullptr;
    /// Knock-back direction of the last ball contact.
    glm::vec2 impulse{0.0f};
    /// Body height when the fall of the death starts.
    float death_height = 0.0f;
    /// The single neighbour currently being avoided.
    Ghost* near_ghost = nullptr;

    /// One pool per kind, indexed by type; filled by the match controller at set-up.
    static std::vector<Pool<Ghost>> ghost_pools;

    Ghost();

    /// Stops the game naming the first part the builder did not give (every scene reference
    /// above, and the figure parts the ghost drives).
    void require_parts() const;
    /// Checks the parts, finds the chef, computes the roaming field, builds the sequences and
    /// the states.
    void awake() override;

    /// The per-frame step: appear sequence, state machine, figure, death sequences, then a
    /// pending hit (processed only once the frame clock is not frozen).
    void do_update();
    /// The allowed heading range for the current position: everything inside the roaming
    /// field or while hunting, else a cone pointing back toward the arena's centre.
    Angle_range check_walls() const;
    /// The roaming field: the match controller's arena rectangle shrunk by the sensor
    /// margin and the figure's size.
    platform::Rect generate_field() const;
    /// World position of other's middle minus that of this ghost's middle, in x and y.
    glm::vec2 distance_to(const Character& other) const;
    /// Propulsion and drag on the rigid_body body (not while frozen), and the bobbing height.
    void float_and_move();
    /// Body height for bobbing progress t in 0..1; records the phase in current_float_value.
    float compute_float_height(float t);
    /// Starts direction_timer with a random whole number of frames in
    /// [min_direction_change, max_direction_change).
    void start_direction_timer();
    /// Builds the appear sequence's callbacks (once).
    void create_animation();

    /// The pools' reset callback: places a ghost taken from its pool clear of the live
    /// ghosts and starts its rise out of the floor with full hit points.
    static void reset(Ghost& ghost);
    /// Moves a live ghost to the dying list and starts its death (the big ghost only stops;
    /// its hurt sequence leads it out). after_boss: the kill-all chain's quicker death.
    void kill(bool after_boss = false);
    /// Takes a dying (or leaving) ghost out of the match's lists and back into its pool.
    void remove_dead();

    /// A ball contact: freeze request, knock-back direction, and the hit waits for the
    /// freeze to end. Contacts with anything not on the ball's layer are ignored.
    void on_collision_enter(const platform::Collision& collision) override;

private:
    void floating_update();
    void process_hit();
    void set_sprite_set(int index);
    void set_alpha(float alpha);
    void set_body_enabled(bool enabled);
    void set_velocity(glm::vec2 velocity);
    glm::vec2 heading() const;
    glm::vec2 world_xy() const;
};
