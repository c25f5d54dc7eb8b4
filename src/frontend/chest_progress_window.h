#pragma once

#include <vector>

#include "core/animation_sequence.h"
#include "core/timer.h"
#include "platform/behaviour.h"

class Button_state;
class Button_window;
class Fade_in_button;
class Hit_effect;
class Chest_points_line;
class Pop;
class Sound_player;
class Press_button;

namespace platform {
class Particle_system;
class Text;
class Transform;
}  // namespace platform

/// The chest progress window of the result screen. The match's chest points arrive as
/// parts (the score and its bonuses), are booked into the records at once
/// (store_calculation), and are then counted into a bar one part after another; every
/// full bar of whole_bar_fill points pops a chest. The count only shows what is already
/// saved, so leaving early loses nothing. Driven by the match controller: do_update every
/// frame, do_start when the window has slid in.
///
/// Set-up: the builder sets the scene fields below (score_board with five parts, wait with
/// two segments, chest_pop with at least one) before the object wakes; the callbacks are
/// attached in awake.
class Chest_progress_window final : public platform::Behaviour {
public:
    /// Chest points per full bar, i.e. per chest.
    static constexpr int whole_bar_fill = 250;
    /// Bonus factors of the score on normal and hard difficulty.
    static constexpr float normal_bonus = 0.2f;
    static constexpr float hard_bonus = 0.4f;
    /// Factor of the amount by which a new highscore beats the old one.
    static constexpr float new_highscore_bonus = 3.0f;
    /// The part types, indices into score_board.
    static constexpr int score_line = 0;
    static constexpr int normal_bonus_line = 1;
    static constexpr int hard_bonus_line = 2;
    static constexpr int highscore_line = 3;
    static constexpr int video_line = 4;
    static constexpr int part_count = 5;

    // ----- Scene.

    /// Optional: the sound and the burst of the new chest's arrival, and the sound of its
    /// counter.
    Sound_player* chest_sound = nullptr;
    Sound_player* counter_sound = nullptr;
    Hit_effect* chest_effect = nullptr;
    /// The window itself; its slide-in finishing starts the count.
    Button_window* button_window = nullptr;
    /// One part per type, indexed by type.
    std::vector<Chest_points_line*> score_board;
    /// When row_step is set, queued parts take rows from first_row_y downwards in the order
    /// they come (anchored y, UI units), so a part left out leaves no gap; 0 keeps the rows
    /// where the scene put them.
    float first_row_y = 0.0f;
    float row_step = 0.0f;
    /// Played when a part appears.
    Sound_player* pop = nullptr;
    /// The filling bar's looping sound; its pitch rises with the fill.
    Sound_player* bar = nullptr;
    /// The bar's fill: a UI rect whose width shows the fill.
    platform::Transform* bar_fill = nullptr;
    /// Width of bar_fill for a full bar.
    float full_fill_value = 100.0f;
    /// Marks the bar's growing end; the fill effect follows it.
    platform::Transform* bar_fill_particle_target = nullptr;
    platform::Particle_system* fill_bar_effect = nullptr;
    /// The bar sound's pitch runs from 1 − pitch_change (empty) to 1 + pitch_change (full).
    float pitch_change = 0.2f;
    /// Ticks to count one full bar.
    float time_factor = 60.0f;
    /// The chest that pops for every earned chest, and the counter of chests earned.
    Pop* chest_image = nullptr;
    Pop* new_chest_counter = nullptr;
    platform::Text* new_chest_counter_number = nullptr;
    /// The leave buttons, shown when the count is over.
    Fade_in_button* buttons = nullptr;
    /// The offer of the rewarded video and its button.
    Fade_in_button* reward = nullptr;
    Button_state* reward_button = nullptr;
    /// Leads to the chest screen; carries the new-chests marker.
    Press_button* chest_screen_button = nullptr;
    /// Brings in the next part: segment 0 ends by showing it, segment 1 by starting its
    /// count. Keyframe times from the scene.
    Animation_sequence wait;
    /// One chest popping out: the chest at the start, the counter at the end of segment 0.
    Animation_sequence chest_pop;

    // ----- Run time.

    /// Parts still to count; the first is the current one.
    std::vector<Chest_points_line*> queue;
    /// Rows taken by the parts added so far (counted ones included).
    int rows_taken = 0;
    /// Bar points counted so far, running past whole_bar_fill across bars.
    float current_points = 0.0f;
    /// Points counted of the current part.
    float current_board_points = 0.0f;
    bool started = false;
    /// Chest points booked by the last store_calculation (what a watched video adds).
    int points_for_double = 0;
    /// Chests popped in this window.
    int chest_counter = 0;
    /// Refresh rate of the counting number.
    Timer number_timer{2};
    /// The pause after the last part.
    Timer finish_timer{9};

    /// Reserves the queue.
    Chest_progress_window();
    /// Attaches the callbacks of wait and chest_pop.
    void awake() override;

    /// Queues score_board[type] with points rounded (halves to even); with check_zero, a
    /// part that rounds to 0 or less is left out. A type outside 0..4 is ignored.
    void add_chest_points_line(int type, float points, bool check_zero = false);
    /// Books the queued points into the records (earned chests, the bar's thousandths),
    /// shows the bar as it was before, and saves.
    void store_calculation();
    /// Shows points (0..250) on the bar and sets the bar sound's pitch; with round, a bar
    /// that rounds to full shows empty (it has become a chest).
    void set_points_to_bar(float points, bool round = false);
    /// Starts counting the queue.
    void do_start();
    /// Advances the count by one frame.
    void do_update();
    /// The count is over: wait idle, queue empty, the closing pause elapsed.
    bool finished() const;

private:
    /// Shows the number on a label without allocating.
    static void show_number(platform::Text* label, int number);
    static void appear(Pop* pop);
};
