#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "player/touch_feed.h"

class Match;
class Ghost;
class Player_input;

namespace platform {
class Scene;
}  // namespace platform

/// A built-in player for demos, soak runs and benchmarks. It plays through the same touch
/// stick a hand would: after every frame it looks at the match, decides where the player's
/// figure should run next, and moves one virtual finger (down at the stick centre, then
/// dragged toward the run direction; lifted to stand). The figure swings by itself when the
/// ball comes into reach, sending it along the stick's aim, so the player runs to a spot on
/// the far side of the ball from a target ghost and meets the ball moving toward that ghost.
/// It keeps clear of hunting ghosts and the chef's knife, and stands still while no ball is
/// in play. It draws nothing at random and allocates nothing once set up. Its finger moves
/// in the stick's reference pixels, so a seed plays the same match at any pixel size of one
/// aspect.
///
/// Set-up for a builder: add it to any object of the "game" scene, hand it to the input
/// reader (`Player_input::touch_feed`) and give it the match to play (`match`). The
/// decision is split in two: `look` copies what it needs into a View, `steer` decides from
/// a View alone (tests build Views by hand).
class Autoplay final : public platform::Behaviour, public Touch_feed {
public:
    /// Where the ball is in its life.
    enum class Ball_state {
        out,      // not in the arena (lost, between serves, game over)
        waiting,  // served, floating at its serve point until the racket hits it
        in_play,  // flying
    };

    /// One ghost as the player sees it.
    struct Foe {
        /// Body centre on the floor plane, world units.
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        /// Body radius.
        float radius = 0.5f;
        /// Reach of the chef's knife (its swing trigger or its hit area, the larger) around
        /// knife_center, the big ghost's floor point, while the chef can swing; 0 when the
        /// ghost carries no chef or it cannot swing now.
        float knife_zone = 0.0f;
        glm::vec2 knife_center{0.0f};
        /// Its body can touch the player now (or will as soon as it has risen).
        bool solid = true;
        /// It hunts the player this frame.
        bool hunting = false;
        /// A ball sent at it now would hit it.
        bool hittable = true;
    };

    static constexpr int max_foes = 24;
    /// Frames of ball flight looked ahead (1/30 s each).
    static constexpr int path_frames = 96;

    /// What one decision needs to know about the match.
    struct View {
        /// The stick may be used (match running, input not muted, not paused).
        bool active = false;
        /// The guided match waits for a first run before its first round.
        bool wants_a_run = false;
        /// The player's floor point and its body centre.
        glm::vec2 bob{0.0f};
        glm::vec2 bob_body{0.0f};
        float bob_radius = 0.5f;
        /// Radius of the racket's reach circle around the floor point.
        float reach = 1.1f;
        /// Run speed, world units per second.
        float bob_speed = 7.0f;
        /// The facing (unit vector).
        glm::vec2 facing{0.0f, -1.0f};
        /// Ghosts and the knife cannot touch the player now.
        bool untouchable = false;
        Ball_state ball_state = Ball_state::out;
        /// The ball's floor point, flight direction (unit or zero) and speed.
        glm::vec2 ball{0.0f};
        glm::vec2 ball_direction{0.0f};
        float ball_speed = 12.0f;
        float ball_radius = 0.075f;
        /// Wall hits the ball may still take before the one that loses it.
        int strikes_left = 3;
        std::array<Foe, max_foes> foes{};
        int foe_count = 0;
        /// The floor inside the walls.
        platform::Rect field{-5.3f, -6.2f, 10.6f, 12.4f};
        /// Layers the ball bounces off and shots are blocked by.
        platform::Layer_mask walls = 0;
    };

    /// One predicted position of the ball.
    struct Path_point {
        glm::vec2 position{0.0f};
        /// Wall bounces on the way there.
        int bounces = 0;
    };

    // ----- Tuning.

    /// Where the finger goes down, in the stick's reference pixels.
    glm::vec2 stick_center{270.0f, 150.0f};
    /// How far the finger is dragged from the centre, as a share of the stick radius.
    float drag_share = 0.8f;
    /// Distance from the ball at which the player waits behind it, as a share of the reach.
    float standoff_share = 0.5f;
    /// Close enough to the waiting spot to stop running there.
    float arrive_distance = 0.3f;
    /// Clearance kept from a ghost's body beyond touching; more from a hunting one.
    float ghost_margin = 0.7f;
    float hunter_margin = 1.2f;
    /// Clearance kept from the chef's reach zone.
    float knife_margin = 0.4f;
    /// Seconds a ghost's drift is looked ahead when keeping clear of it.
    float ghost_lookahead = 0.3f;
    /// Distance from the walls below which the player is pushed back toward the middle.
    float wall_margin = 0.6f;
    /// Weight of dodging against going for the ball.
    float dodge_weight = 2.5f;
    /// A ball coming into reach within this many frames off the plan is hit on the way...
    int imminent_frames = 2;
    /// ...toward the target, turned as needed to within this angle of the ball (degrees;
    /// inside the racket's reach angle).
    float cone_angle = 55.0f;
    /// Largest turn of the run direction from one frame to the next, degrees (below the
    /// right angle at which the figure's speed ramp restarts).
    float max_turn = 80.0f;
    /// Seconds lost to the stick and the speed ramp when starting to run.
    float start_delay = 0.15f;
    /// The player tires as a match goes on: from round lapse_round on it loses focus for
    /// lapse_frames out of every lapse_every x lapse_round / round frames of play (shorter
    /// gaps each round, never under twice the lapse) and stands still meanwhile. So long
    /// demo and soak runs end in a game over and the result screen. 0 frames: never tires.
    int lapse_round = 3;
    int lapse_frames = 75;
    int lapse_every = 900;

    /// The match to play (scene; required).
    Match* match = nullptr;

    // ----- Run-time state (the latest decision; read by tests and demos).

    /// The run direction chosen last, or (0, 0) to stand.
    glm::vec2 wish{0.0f};
    /// Where the player meets the ball, and the direction it sends the ball there.
    glm::vec2 meet_point{0.0f};
    glm::vec2 aim{0.0f, 1.0f};
    /// Where the player waits for the ball (behind meet_point along aim).
    glm::vec2 spot{0.0f};
    /// Frames until the ball reaches meet_point (0 for a waiting ball); -1 with no plan.
    int meet_frame = -1;
    /// Index into the View's foes of the ghost aimed at; -1 when none.
    int target = -1;
    /// The dodge push of the latest decision (zero when nothing threatens).
    glm::vec2 push{0.0f};
    /// The ball's predicted flight of the latest decision.
    std::array<Path_point, path_frames + 1> path{};
    int path_count = 0;

    /// Frames the guided match's continue button is looked at before it is pressed.
    int read_frames = 45;

    /// Frames of play counted toward the lapses (only while the stick may be used).
    int focus_frames = 0;
    /// True while the player has lost focus.
    bool lapsing = false;

    /// Set at start-up from the command line (--autoplay): the match gets a built-in player.
    static bool switched_on;

    Autoplay();

    /// Checks that the builder gave match.
    void start() override;

    /// When switched_on: a new object in scene carrying an Autoplay that feeds input's stick;
    /// otherwise nothing. Returns the player or nullptr. Call while building the scene.
    static Autoplay* attach_if_on(platform::Scene& scene, Player_input& input);

    /// The fingers of this frame: none or one.
    const std::vector<platform::Touch>& touches() const override;

    /// After every frame: look at the match, decide, move the finger for the next frame.
    void late_update() override;

    /// Copies the match's state into view.
    void look(View& view);
    /// The run direction for view (unit, or (0, 0) to stand); also fills the plan fields.
    glm::vec2 steer(const View& view);
    /// Moves the finger so that the stick reads run_direction next frame; (0, 0) lifts it.
    /// Positions and stick_radius are the stick's reference pixels (Player_input).
    void press(glm::vec2 run_direction, glm::vec2 current_center, float stick_radius);

    /// Fills path with the ball's flight from view (frame 0 is now), bouncing off the walls,
    /// up to path_frames or the wall hit that would lose it; returns the count.
    int predict_path(const View& view);
    /// The direction to send the ball from point: toward the nearest hittable ghost with a
    /// clear line, led by its motion, else toward the arena's middle. Sets target.
    glm::vec2 choose_aim(const View& view, glm::vec2 point);
    /// Presses the guided match's continue button once it has shown for read_frames, with a
    /// finger of its own on the screen (the stick's finger stays the stick's).
    void press_tutorial_button(Match& match);
    /// Counts one frame of play in the given round and says whether the player lapses in it.
    bool tire(int round);
    /// next, turned back toward previous to within max_turn degrees when both are runs: a
    /// sharper turn would restart the figure's speed ramp, so it turns around in steps.
    glm::vec2 limit_turn(glm::vec2 previous, glm::vec2 next) const;
    /// Push away from ghosts, the knife and the walls around the player; pressed against a
    /// wall, along it toward the middle's side.
    glm::vec2 dodge(const View& view) const;

private:
    std::vector<platform::Touch> fingers_;
    int next_finger_id_ = 1;
    /// The continue button: frames it has shown, and whether the finger on it is down.
    int button_frames_ = 0;
    bool button_down_ = false;
    /// The ball's flight direction when meet_frame was planned.
    glm::vec2 planned_flight_{0.0f};
    View view_;
};
