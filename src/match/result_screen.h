#pragma once

#include <vector>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"

class Button_window;
class Chest_progress_window;
class Hit_effect;
class Match;
class Sound_player;

namespace platform {
class Game_object;
class Text;
}  // namespace platform

/// The screen after a match: the end window with the scores (and the highscore show on a
/// new best), the note of a newly opened difficulty, then the chest window that counts the
/// match's chest points, offers the rewarded video and leads on (replay, or the chests). It
/// has no per-frame logic of its own: the match tells it when the match is over and drives
/// it each frame of its game-over state.
class Result_screen final : public platform::Behaviour {
public:
    /// Progress of the rewarded video.
    enum class video_state { nothing = 0, started = 1, watched = 2 };

    // ----- Scene.

    /// The match it reports (required).
    Match* match = nullptr;
    Button_window* end_window = nullptr;
    Button_window* unlock_window = nullptr;
    Chest_progress_window* chest_window = nullptr;
    platform::Text* end_score = nullptr;
    platform::Text* old_score = nullptr;
    /// The end window's captions for a plain end and for a new best.
    platform::Game_object* score_labels = nullptr;
    platform::Game_object* new_highscore_labels = nullptr;
    /// The unlock window's notes, one per difficulty that can be opened.
    platform::Game_object* normal_unlock = nullptr;
    platform::Game_object* hard_unlock = nullptr;
    /// One entry per difficulty.
    std::vector<platform::Game_object*> end_difficulty_chips;
    Sound_player* game_over_music = nullptr;
    Sound_player* pling1 = nullptr;
    Sound_player* pling2 = nullptr;
    /// The highscore show: at least two effects, the blinking border, the label.
    std::vector<Hit_effect*> highscore_effects;
    platform::Game_object* border = nullptr;
    platform::Game_object* new_highscore = nullptr;

    // ----- State.

    video_state current_video_state = video_state::nothing;
    /// The reveal after the match, and the highscore show within it (keyframe times: the
    /// match's tuning, at set-up).
    Animation_sequence game_over_animation;
    Animation_sequence highscore_animation;

    /// Checks that the builder gave match; shows the difficulty played and builds the
    /// sequences.
    void awake() override;
    /// Checks that the builder gave every part above (the chips may be empty).
    void start() override;
    /// The match is over: the reveal starts, the scores show and the chest points are booked.
    void game_over();
    /// Each frame of the match's game-over state.
    void do_update();
    /// The end window or the chest window is up (the back key then leaves for the menu).
    bool shown() const;
    /// The scene is being left: the game-over music fades out.
    void on_leave();

private:
    void generate_animations();
    void create_highscore_animation();
};
