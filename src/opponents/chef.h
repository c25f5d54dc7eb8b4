#pragma once

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class Match;
namespace platform {
class Transform;
}

class Ghost;
class Plus_one;
class Racket;

/// The knife-swinging chef riding the big ghost. While the big ghost floats, a trigger zone
/// around it (its Swing_trigger names this chef) starts a swing when the player reaches it:
/// the ghost stops, the knife swings out and strikes, and the knife's hit area is live for
/// one frame. The chef also plays the big ghost's hurt animation after each ball hit and,
/// after the last one, sends the ghost drifting out of the arena.
///
/// Set-up by a scene builder: racket (the knife), ghost (on the same object), the
/// swing_collider, trigger and knife_swing objects, optionally `animation.keyframe_times`.
/// `hurt` and the callbacks are built when created.
class Chef final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    /// The knife.
    Racket* racket = nullptr;
    /// The big ghost on the same object.
    Ghost* ghost = nullptr;
    /// The knife's hit area object; active for one frame per swing.
    platform::Transform* swing_collider = nullptr;
    /// The trigger zone object, carrying the Swing_trigger.
    platform::Transform* trigger = nullptr;
    /// The swing effect object, restarted at each strike.
    platform::Transform* knife_swing = nullptr;
    /// The knife swing, two segments: swing out (ending in the strike), recover. Starts as
    /// [4, 6] frames; the scene may retime it.
    Animation_sequence animation;
    /// The hurt animation: three segments of 5 frames.
    Animation_sequence hurt;
    /// The chef's own "+1", re-used for every hit.
    Plus_one* last_plus = nullptr;

    Chef();

    /// Stops the game naming the first part the builder did not give (every reference above
    /// but last_plus, which the pop-up pool may not have) and the figure parts it drives.
    void require_parts() const;
    /// Checks the parts and builds the swing and hurt callbacks.
    void awake() override;
    /// Takes its own "+1" from the pop-up pool and keeps it out of the pool for good.
    void start() override;

    /// Stops the ghost, cuts any running swing and starts a new one; the trigger is off
    /// until the swing has ended.
    void start_swing();
    /// Figure and knife back at rest; a running swing is cut without its end callbacks;
    /// trigger on, knife sprite and hit area off.
    void reset_animations();
    /// The update of the ghost's chef_state: hit area off, swing and hurt advanced, and the
    /// end of the hurt animation sends the ghost floating again or out of the arena.
    void do_update();
    /// A big ghost fresh from its pool: trigger off, knife at rest on the −1 side and hidden.
    void prepare_spawn();
    /// A ball contact: the trigger and the chef's "+1" go away until the hit is shown.
    void hide_for_hit();

private:
    void set_knife_visible(bool visible);
    void set_tilt(float degrees);
};
