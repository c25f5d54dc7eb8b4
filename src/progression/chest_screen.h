#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/animation_sequence.h"
#include "platform/behaviour.h"
#include "progression/racket_prize.h"

class Sparkle;
class Button_state;
class Fade_in;
class Fade_in_button;
class Fader;
class Gold_dots;
class Hit_effect;
class Pop;
class Sound_player;

namespace platform {
class Game_object;
class Image;
class Particle_system;
struct Sprite;
class Text;
class Transform;
}  // namespace platform

/// The chest screen: one closed chest, wiggling, with the number of chests left. A press
/// draws a racket among those not yet complete and advances its records at once (a locked
/// racket becomes owned, an owned one earns a gold dot, the seventh dot unlocks its gold
/// variant) and saves them; the animations that follow only show the result: the racket
/// jumps out and flies to its display place while the opened chest is thrown aside, the dot
/// row fills, the gold racket pops in, and the closed chest comes back. With no chest left
/// the chest is tinted and takes no presses; with every racket complete a lock shows too.
/// While nothing can be opened and no racket is on show, the light over the display place
/// goes out and a note says how chests are earned (or that every racket is won).
///
/// Set-up: the builder sets the scene fields and the sequences' keyframe times (and
/// looping) before the screen's first frame; the callbacks are attached then. UI positions
/// (the racket, the display place, the sparkle) are anchored positions of elements centred
/// in ui_space, with fixed-size elements between them and ui_space.
class Chest_screen final : public platform::Behaviour {
public:
    // ----- Buttons.

    /// The closed chest; a press opens one chest.
    Button_state* chest = nullptr;
    Button_state* home = nullptr;
    /// To the racket collection; carries the New_rackets_marker marker.
    Button_state* closet_button = nullptr;

    // ----- Pictures.

    /// The closed chest's picture (tinted when no chest can be opened).
    platform::Image* chest_image = nullptr;
    /// The closed chest's rect, rocked by the wiggle.
    platform::Transform* chest_rect = nullptr;
    /// The opened chest, thrown aside after a press, and its rect.
    platform::Image* chest_open = nullptr;
    platform::Transform* chest_open_rect = nullptr;
    /// Shown when every racket is complete.
    platform::Game_object* chest_lock = nullptr;
    /// The racket that comes out; its object carries an Image, a Fade_in and a Pop.
    platform::Transform* racket = nullptr;
    /// The racket's display place and final angle.
    platform::Transform* second_racket_pos = nullptr;
    /// The gold-dot row's group; carries a Fade_in_button.
    platform::Game_object* unlock_parent = nullptr;
    /// At least seven dots.
    Gold_dots* gold_dots = nullptr;
    /// A sparkle, restarted by restart_sparkle; a child of ui_space.
    Sparkle* sparkle = nullptr;
    /// While active, the sparkle follows it (a point on the racket).
    platform::Game_object* sparkle_racket = nullptr;
    /// The number of chests left.
    platform::Text* chests_number = nullptr;
    /// The light behind the display place (optional).
    platform::Game_object* glow = nullptr;
    /// The note shown in its place when there is nothing to open or show (optional), its
    /// text, and what it says with no chest left and with every racket complete.
    platform::Game_object* empty_note = nullptr;
    platform::Text* empty_note_text = nullptr;
    std::string no_chest_note;
    std::string complete_note;

    // ----- Effects and sounds.

    /// Follows the racket while it flies (a world particle system).
    platform::Particle_system* particles = nullptr;
    /// Bursts once where the chest opens.
    Hit_effect* hit_effect = nullptr;
    Sound_player* good_sound = nullptr;
    Sound_player* chest_open_sound = nullptr;
    /// The scene's fader: the way to the menu and the collection.
    Fader* fader = nullptr;

    // ----- Where UI and world meet.

    /// The element UI positions are measured in (origin at its pivot).
    platform::Transform* ui_space = nullptr;
    /// The world point under ui_space's pivot, and UI units per world unit there.
    glm::vec2 ui_space_world{0.0f};
    float ui_units_per_world_unit = 520.0f;

    // ----- Tuning (UI units and degrees).

    float jump_height = 400.0f;
    float hover_height = 20.0f;
    /// How far the opened chest is thrown (x away to a random side, y up).
    glm::vec2 discard_vector{300.0f, -300.0f};
    float discard_angle = 60.0f;
    float wiggle_max_angle = 8.0f;
    /// Frequency (rad/s) and damping of the wiggle's spring.
    float wiggle_interval = 25.0f;
    float wiggle_damp = 0.15f;

    // ----- Sequences (keyframe times and looping from the scene).

    Animation_sequence open_animation;         // 3 segments
    Animation_sequence racket_animation;       // 1
    Animation_sequence gold_dot_animation;     // 3
    Animation_sequence gold_unlock_animation;  // 3
    Animation_sequence reset_animation;        // 1
    Animation_sequence wiggle;                 // 3
    Animation_sequence hover;                  // 1
    Animation_sequence discard_chest;          // 1

    // ----- Run time.

    /// The chest's candidates: built at the first check_status of the visit, then only
    /// shrinking.
    std::optional<std::vector<Racket_prize>> possible_ids;
    /// The racket drawn last.
    Racket_prize current_racket;
    glm::vec3 racket_start_position{0.0f};
    float racket_start_angle = 0.0f;
    float racket_end_angle = 0.0f;
    glm::vec3 open_chest_scale{1.0f};
    glm::vec2 chest_start_position{0.0f};
    /// Set when the open animation must end after its second segment.
    bool stop_open = false;
    float wiggle_speed = 0.0f;
    float wiggle_value = 0.0f;
    int discard_sign = 1;

    /// Remembers the start poses, attaches the callbacks, checks the status and lets the
    /// fader reveal the screen over a dimmed background.
    void start() override;
    /// The sequences, the followers, and the presses (see the class comment).
    void update() override;

    /// Shows the chests left (disabling the chest at none), builds the candidates on the
    /// first call, disables the chest and shows the lock when none is left, and restarts
    /// the wiggle when the chest takes presses.
    void check_status();
    /// Hides the opened chest, tints the closed one, stops its presses and lets the
    /// collection button show its marker of unseen rackets.
    void disable_chest();
    /// The light, or the note when the chest takes no presses and no racket is on show.
    void show_light_or_note();
    /// Moves the sparkle to position (in ui_space) and restarts it.
    void restart_sparkle(glm::vec2 position);
    /// Attaches the callbacks of the eight sequences; once, before the first frame.
    void generate_animations();

    /// The point of element's pivot in ui_space's own space (origin at its pivot).
    glm::vec2 ui_position(const platform::Transform& element) const;
    /// The world point (x, y) under element's pivot.
    glm::vec2 world_position(const platform::Transform& element) const;

private:
    void open_chest();
    void set_racket_position(glm::vec2 anchored);
    void set_chest_angle(float degrees);

    platform::Image* racket_image_ = nullptr;
    Fade_in* racket_fade_ = nullptr;
    Pop* racket_pop_ = nullptr;
    Fade_in* chest_fade_ = nullptr;
    Fade_in_button* unlock_fade_ = nullptr;
};
