#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/animation_sequence.h"
#include "core/freeze_data.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "core/timer.h"
#include "match/match_layers.h"
#include "match/match_tuning.h"
#include "platform/behaviour.h"
#include "platform/prefab.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "progression/match_choice.h"

class Ball;
class Ball_reserve_display;
class Bob;
class Button_state;
class Character;
class Arena_marker_tiles;
class Fader;
class Ghost;
class Hit_effect;
class Player_input;
class Difficulty_symbols;
class Sprite_swap;
class Pause_window;
class Pointing_hand;
class Result_screen;
class Pop;
class Power_up;
class Sound_player;
class Tutorial;
class Message_window;
class Ball_trail;
class Pop_in_out;

namespace platform {
class Audio_source;
class Camera;
class Game_object;
class Sprite_renderer;
class Text;
}  // namespace platform

/// The match controller of the "game" scene, the one object whose per-frame call does match
/// work. Every match object is handed it by the scene builder. It sets the match up when the
/// scene is created and drives every match object from its own per-frame call in
/// a fixed order: the match objects expose do_update operations and have no per-frame
/// logic of their own. It runs the round flow as a four-state machine, holds the score,
/// the ball reserve and the round, and holds the match tuning the ball, the player, the
/// ghosts and the chef read from it.
///
/// Fields set by the scene builder are marked "scene"; the others are run-time state with
/// the initial values a new match starts from. Every match is a fresh load of the scene.
class Match final : public platform::Behaviour {
public:
    // ----- Constants.

    /// Points per round.
    static constexpr int round_score = 25;
    /// The two fixed parts of the round banner: "Round 3\r\n6 balls".
    static constexpr std::string_view round_string = "Round ";
    static constexpr std::string_view balls_string = " balls";

    // Timer lengths in frames.
    /// The serve's wait at the start of play, and after a lost ball.
    static constexpr int serve_delay_frames = 138;
    static constexpr int serve_after_loss_frames = 50;
    /// The sweep after the big ghost: its start, and the step between two ghosts.
    static constexpr int sweep_start_frames = 15;
    static constexpr int sweep_step_frames = 6;
    /// Delay of the power-up check after the round's fourth point.
    static constexpr int power_up_check_frames = 15;
    /// The round's reward sound, after the round ends (seconds, as the audio delays).
    static constexpr double reward_sound_delay = 0.275;

    /// The screen is taken for a phone this many inches across its short side; the touch
    /// stick is sized in inches.
    static constexpr float phone_width_inches = 2.7f;
    /// The touch stick works in reference pixels, those of such a phone 540 pixels across,
    /// whatever the screen's pixel size: the stick's logic then sees the same numbers at any
    /// size of one aspect, and on a 540-pixel-wide screen they are its own pixels.
    static constexpr float reference_dpi = 540.0f / phone_width_inches;

    // ----- Match state.

    int score = 0;
    /// Current round, 1-based.
    int round = 1;
    /// tuning.difficulties[difficulty_index], set at set-up.
    Match_tuning::Difficulty current_difficulty;
    /// The ball reserve in half balls, and the reserve granted at each round start.
    int half_balls = 16;
    int max_half_balls = 16;
    /// Half balls just lost and still blinking out in the ball display.
    int fading_balls = 0;
    /// Strikes: wall hits of the ball since it last met a ghost or a racket.
    int wall_hits = 0;
    /// The highscore of this difficulty when the match started.
    int old_score_value = 0;
    /// 0, or the difficulty index (1 or 2) this match unlocked.
    int new_unlock = 0;
    /// The pause window is up.
    bool paused = false;
    /// Horizontal anchored position of the strike display as laid out in the scene.
    float x_display_position = 0.0f;
    /// Screen dots per inch (scene: the screen's short side over phone_width_inches). It sizes
    /// the drawn stick and turns screen pixels into the stick's reference pixels.
    float dpi = 96.0f;
    /// Frame-rate display.
    int frame_counter = 0;
    float frame_seconds = 0.0f;
    int fps = 0;
    /// Spawn probability ramps (nasty, and normal versus easy).
    float current_ramp_chance = 0.0f;
    float round_ramp_chance = 0.0f;
    float current_blue_ramp_chance = 0.0f;
    float round_blue_ramp_chance = 0.0f;

    // ----- Owned objects.

    state_machine::State_machine state_machine;
    state_machine::State start_state;
    state_machine::State start_round_state;
    state_machine::State play_state;
    state_machine::State game_over_state;

    /// Stopped until play starts a spawn.
    Timer spawn_timer;
    /// Delay before the ball is served; read by the ball.
    Timer ball_timer;
    Timer kill_all_timer{sweep_start_frames};
    Timer start_power_up{power_up_check_frames};

    /// Live ghosts in spawn order, and ghosts playing their death.
    std::vector<Ghost*> ghost_list;
    std::vector<Ghost*> dead_ghosts;

    Freeze_data freeze_data;
    /// Written by hitters, applied and cleared by the camera step.
    glm::vec2 screen_shake{0.0f};

    // Arena layout state.
    std::vector<std::vector<int>> walls_history;
    std::vector<int> floor_history{2, 3};
    std::vector<int> temp_list;
    /// The layout stream's fixed starting state.
    platform::Random::State state{};

    // The match's sequences (keyframe times: scene).
    Animation_sequence appear_animation;
    Animation_sequence start_animation;
    Animation_sequence end_round_animation;
    /// Alpha of the player's shadow at set-up.
    float shadow_alpha = 1.0f;

    /// The layers the builder registered (scene); copied into the fields below at set-up.
    Match_layers layers;
    // Layers at set-up.
    int ball_layer = -1;
    int ghost_layer = -1;
    int ghost_easy_layer = -1;
    int wall_layer = -1;
    int ball_swing = -1;
    int swing_chef_layer = -1;
    int swing_animation_layer = -1;
    int chars_sort_layer = 0;
    int effect_sort_layer = 0;
    std::uint32_t wall_layer_mask = 0;
    std::uint32_t ball_layer_mask = 0;

    // Camera state.
    platform::Camera* camera = nullptr;
    glm::vec3 camera_start_position{0.0f};
    glm::vec3 target_camera_position{0.0f};

    // ----- Scene references (scene).
    // Those require_parts() lists are checked at set-up and then used without guards. The
    // result screen is still taken when missing (tests build matches without it).

    Ball* ball = nullptr;
    Bob* bob = nullptr;
    Player_input* input = nullptr;
    Power_up* power_up = nullptr;
    Ball_trail* ball_trail = nullptr;
    Fader* fader = nullptr;
    /// Ghost templates of the types 0 (normal), 1 (nasty), 2 (big), 3 (easy).
    Ghost* ghost = nullptr;
    Ghost* nasty_ghost = nullptr;
    Ghost* big_boy = nullptr;
    Ghost* easy_ghost = nullptr;
    /// Number of ghost kinds; a kind is also the index of its pool.
    static constexpr std::size_t ghost_kinds = 4;
    /// The recipes the ghost pools copy, by kind (0 normal, 1 nasty, 2 big, 3 easy). A kind
    /// without a recipe spawns nothing.
    std::array<platform::Prefab<Ghost>, ghost_kinds> ghost_prefabs;
    Button_state* pause = nullptr;
    Button_state* pause_home = nullptr;
    Button_state* home = nullptr;
    Pause_window* pause_window = nullptr;
    Message_window* round_window = nullptr;
    platform::Text* round_number_wall = nullptr;
    platform::Text* score_ui = nullptr;
    platform::Game_object* ingame = nullptr;
    std::vector<Difficulty_symbols*> difficulty_tiles;
    /// The guided match's lessons (scene).
    Tutorial* tutorial = nullptr;
    /// The screen after the match (scene): told when the match is over, driven in the
    /// game-over state.
    Result_screen* result_screen = nullptr;
    /// The six strike marks in display order, and the mark of the ball-losing hit.
    std::vector<Pop_in_out*> x_display;
    Pop_in_out* minus_full = nullptr;
    Ball_reserve_display* ball_display = nullptr;
    /// One per strike level.
    std::vector<platform::Audio_source*> wall_hit_sounds;
    /// Touch-stick visuals.
    platform::Transform* thumb = nullptr;
    platform::Transform* circle = nullptr;
    platform::Game_object* thumb_hint = nullptr;
    platform::Sprite_renderer* fps_display = nullptr;
    Sound_player* appear = nullptr;
    Sound_player* disappear = nullptr;
    Sound_player* reward_sound = nullptr;
    // Arena layouts.
    std::vector<platform::Transform*> tiles_grid;
    std::vector<Arena_marker_tiles*> difficulty_tile_backgrounds;
    std::vector<Sprite_swap*> wall_sprites;
    Difficulty_symbols* current_difficulty_symbols = nullptr;
    Arena_marker_tiles* current_power_up_tiles = nullptr;
    Hit_effect* chest_effect = nullptr;

    // ----- Tuning (scene): the one copy every match object reads.

    Match_tuning tuning;

    // ----- Set-up, per-frame order, round flow, leaving (match.cpp).

    /// Set-up of the match, in the documented order, once the parts are checked.
    void awake() override;
    /// Stops the game naming the first required part the builder did not give.
    void require_parts() const;
    /// The ghost pools go with the scene (they hold its objects and recipes).
    void on_destroy() override;
    /// Sets the layer fields and masks from given.
    void use_layers(const Match_layers& given);
    /// The per-frame call: every match object in the fixed order.
    void update() override;
    /// Chooses the first state and attaches the state callbacks.
    void generate_state_machine();
    /// Writes the match's results into the records; repeated runs are harmless.
    void process_data();
    /// Starts leaving the scene towards the scene name already stored in the fader.
    void leave_game();
    /// Sent to the background (or quitting): the results are stored and saved. Back: the
    /// pause window opens.
    void on_application_pause(bool paused) override;
    void on_application_quit() override;
    /// Step 4 of the per-frame order: clears every live ghost's hunt flag and lets at most
    /// one ghost hunt the player (the nearest within its reach, a higher type winning).
    void choose_hunting_ghost();
    /// The pause window's give-up: the whole reserve is lost and the pause ends.
    void give_up();
    /// Escape or a phone's back key: in play it opens the pause window, in the pause
    /// window it resumes (the countdown, as its resume button), on the result screen it leaves for
    /// the menu (through the fader). Ignored while the guided match waits for its button or the
    /// scene leaves.
    void back_pressed();
    /// The touch stick's thumb and circle, and the hint of where to touch.
    void update_stick_visuals();
    /// The frame-rate bar (debug builds, or while its renderer is enabled).
    void update_frame_rate();
    /// The tutorial start state's update.
    void tutorial_start_update();
    /// The play state's update.
    void play_update();
    /// The tutorial steps run in the play state.
    void tutorial_play_update();
    /// Next round: number, layout, and back to the round start.
    void advance_round();
    /// The game-over state's entry.
    void game_over_entry();
    /// Clears the ghost pools and fills one per kind from ghost_prefabs.
    void fill_ghost_pools();

    // ----- Scoring, wall hits and the ball reserve (glo_scoring.cpp).

    /// The one way the score changes: points added, and the score event.
    void add_points(int points);
    /// Shows the current score and, with character, a "+1" at its pop-up point.
    void add_score_point(Character* character);
    /// A ghost was knocked out: it leaves the live list (and says so) for the dying one.
    void ghost_knocked_out(Ghost& ghost);
    /// A dying ghost finished and leaves the match.
    void ghost_gone(Ghost& ghost);
    /// Shakes the camera away along direction (a unit vector) by the tuning's amount.
    void shake(glm::vec2 direction);
    /// The racket sent the ball off (the tutorial hears of it).
    void ball_hit_by_racket();
    /// The ball was served (the tutorial hears of it).
    void ball_served();
    /// One strike; the losing one loses the ball.
    void add_wall_hit();
    void reset_wall_hits();
    void reset_x_display();
    void change_color_x(glm::vec4 color);
    int calculate_ball_color_index() const;
    /// Strikes allowed before the losing hit: 6 with doubled strikes, else 3.
    int max_x() const;
    /// Takes half balls from the reserve; an empty reserve requests game over.
    void substract_balls(int half_balls_lost);
    bool is_round_end() const;
    /// The round-start reserve and the round banner's text (the round banner's start).
    void grant_round_reserve();

    // ----- Arena layout (glo_layout.cpp).

    void init_level_creator();
    void change_level();
    void set_tiles(int index);
    int generate_new_number(std::vector<int>& history);

    // ----- Ghost spawning (glo_spawning.cpp).

    /// The spawn probabilities of the round, at the entry of the play state.
    void set_spawn_probabilities();
    /// The spawning step of the play state; counted_ghosts and counted_score as they were
    /// at the start of the play state's update.
    void spawn_step(int counted_ghosts, int counted_score);
    /// Schedules the next spawn and the power-up check.
    void check_for_ghost_spawn();
    /// The kind of the ghost spawned at count c (draws from the random stream and moves
    /// the normal-versus-easy ramp; the nasty ramp moves in spawn_step).
    int choose_ghost_kind(int count);
    /// Most ghosts alive at once for the points scored in the round.
    static int live_ghost_limit(int points_in_round);

    // ----- Camera, freeze frames and pause (glo_camera.cpp).

    void start_freeze();
    void do_pause();
    void undo_pause();
    void start_pause_window();
    /// Stretches a sprite along its motion since last_position (which becomes position).
    void motion_blur(platform::Sprite_renderer& renderer, glm::vec2 position,
                     glm::vec2& last_position, glm::vec2 base_size);
    /// Camera follow, easing and screen shake of one frame.
    void update_camera();

    // ----- Match animations (glo_animations.cpp).

    void generate_animations();
    /// Alpha of the player's sprite and of its shadow.
    void set_player_alpha(float sprite_alpha, float shadow);
};
