#pragma once

#include <cstdint>
#include <vector>

#include "progression/match_choice.h"
#include "platform/behaviour.h"
#include "platform/prefab.h"
#include "progression/closet_racket.h"

class Button_state;
class Fader;
class Sound_player;
class Scroll_arrow;

namespace platform {
class Image;
class Text;
class Transform;
}  // namespace platform

/// The racket closet: every racket of the catalogue twice, plain and gold, as tiles on a
/// belt that shows four at a time and scrolls by one racket (two tiles) per arrow press.
/// Owned tiles can be selected for play; the choice is stored at once and handed to the
/// next match through Match_choice::racket_in_use. Tiles unlocked since the last visit show "new"
/// for this visit only.
///
/// Tiles are laid out in columns of `rows` tiles (2: each racket's plain tile above its
/// gold one), column after column along the belt; `spacing` is the belt distance per tile,
/// so a column is rows × spacing wide.
class Closet final : public platform::Behaviour {
public:
    /// Tiles in view at once.
    static constexpr int visible_tiles = 4;

    /// Holds the tiles; its anchored x is sprung toward the view's target. The sound played
    /// on a selection is the Sound_player on its object unless belt_sound is set.
    platform::Transform* belt = nullptr;
    Sound_player* belt_sound = nullptr;
    /// The tile, built once per racket record.
    platform::Prefab<Closet_racket> racket_template;
    /// Belt distance per tile (UI units), tiles per column, and the distance between rows.
    float spacing = 100.0f;
    int rows = 2;
    float row_spacing = 100.0f;
    /// How far past the view's edge (UI units) a tile has faded out completely.
    float fade_distance = 100.0f;
    /// The belt's spring: frequency (rad/s) and damping ratio.
    float spring_interval = 18.0f;
    float spring_damp = 0.8f;
    /// Large picture of the selected racket.
    platform::Image* selected_racket = nullptr;
    Scroll_arrow* arrow_left = nullptr;
    Scroll_arrow* arrow_right = nullptr;
    Button_state* home = nullptr;
    Button_state* play = nullptr;
    /// Owned tiles of all tiles: "3 / 16".
    platform::Text* numbers = nullptr;
    Fader* fader = nullptr;

    // Run time.
    /// One tile per racket record, in record order.
    std::vector<Closet_racket*> racket_uis;
    /// The tile shown as selected; null when the selected racket has no tile.
    Closet_racket* selected_racket_ui = nullptr;
    /// Index of the first tile in view; always even.
    int belt_position = 0;
    float spring_velocity = 0.0f;

    /// Finds the belt's sound when not set.
    void awake() override;
    /// Builds the tiles, dims the background under the fade-in, sets the arrows and marks
    /// every racket unlocked since the last visit as seen (its "new" shows this visit only).
    void start() override;
    /// Arrows scroll the belt, the belt springs to its place, a press on an owned tile in
    /// view selects it, home and play leave through the fader.
    void update() override;

    /// Builds one tile per racket record under belt (gold dots, tint, frames, lock, "new"
    /// marker), finds the selected one, and shows the owned count in numbers. Records
    /// without a catalogue racket get no tile.
    void fill_closet();
    /// Each arrow shows (and takes presses) only if the belt can scroll that way.
    void check_arrows();
    /// The largest belt_position: the last view still shows four tiles (0 with fewer).
    int last_position() const;
    /// Selects a tile: large picture, records, frames, racket_in_use and the belt's sound.
    void select_tile(Closet_racket& tile);

private:
    /// Fades each tile by its distance outside the view.
    void fade_tiles();
};
