#pragma once

#include <optional>
#include <vector>

#include "core/timer.h"
#include "platform/behaviour.h"
#include "platform/input.h"

class Button_state;
class Match;
class Pointing_hand;
class Pop;

/// The guided first match: four tips and a pointing hand that teach running, the racket,
/// strikes and the ghosts. It has no per-frame logic of its own; the match tells it what
/// happens (its start, each frame of play, a serve, a racket hit, a wall hit), in the match's
/// fixed order. Only a match started as the guided one (Match_choice::is_tutorial) shows
/// the tips that need it; a racket hit moves past the first lesson in any match. The
/// steering and swing tips name the control in use (touch, mouse, keys or pad), and change
/// their words when another takes over.
class Tutorial final : public platform::Behaviour {
public:
    /// The steps, in order: it waits for a first run, for the tip to be read, for a racket
    /// hit, then for a wall hit (the pause that explains strikes), then shows its last tip.
    enum class Step { waiting_for_run, ran, ball_hit, wall_hit_explained, last_tip };

    /// How long a tip stays before the next may show, and the run the first one asks for.
    static constexpr int tip_frames = 120;
    static constexpr int run_frames = 30;

    // ----- Scene.

    /// The match it teaches (required).
    Match* match = nullptr;

    /// Checks that the builder gave match.
    void start() override;
    /// The tips in lesson order: steer, swing, walls (with continue_button), ghosts.
    std::vector<Pop*> tips;
    /// Points at the strike marks while the wall lesson pauses the game.
    Pointing_hand* pointer = nullptr;
    /// Ends the wall lesson's pause.
    Button_state* continue_button = nullptr;

    // ----- State.

    Step step = Step::waiting_for_run;
    Timer tip_timer{tip_frames};
    Timer run_timer{run_frames};

    /// The pointer and its fade run unscaled: they show while the lesson pauses the game.
    void awake() override;
    /// The guided start, each frame while the match waits in its start state (appeared: the
    /// arena's appear sequence finished this frame). True once the player ran and the first
    /// tip was read: the match then starts its first round.
    bool start_update(bool appeared);
    /// Each frame of play: the continue button, the last tip, the swing tip's leave.
    void play_update();
    /// The ball was served: the guided match's first serve shows the swing tip.
    void on_serve();
    /// The racket sent the ball off: the first lesson is learnt.
    void on_racket_hit();
    /// A wall hit: the guided match's first one pauses and explains the strikes.
    void on_wall_hit();

private:
    /// The steering and swing tips' words for the device in use.
    void name_controls();
    Pop* tip(std::size_t index) const { return index < tips.size() ? tips[index] : nullptr; }

    /// The control the tips name now (none before the first frame).
    std::optional<platform::Device> named_device_;
};
