#pragma once

#include "platform/behaviour.h"

class Button_state;
class Gold_dots;
class Racket_item;

namespace platform {
class Canvas_group;
class Game_object;
class Image;
}  // namespace platform

/// One tile of the racket closet's belt: the plain or the gold variant of a racket, with its
/// button and the marks the closet shows on it (selection, owned, lock, "new", gold dots).
/// It has no behaviour of its own; the closet fills it and reads its button.
class Closet_racket final : public platform::Behaviour {
public:
    /// The racket shown, its id, and whether this is the gold variant.
    const Racket_item* item = nullptr;
    int id = 0;
    bool is_gold = false;

    /// The tile's pointer state.
    Button_state* button = nullptr;
    /// The racket's picture.
    platform::Image* racket = nullptr;
    /// Frame of the selected tile.
    platform::Game_object* select = nullptr;
    /// Frame of every owned tile.
    platform::Game_object* select_empty = nullptr;
    /// Lock of a locked tile.
    platform::Game_object* lock_mark = nullptr;
    /// "new" marker of a tile unlocked since the last visit.
    platform::Game_object* unlock = nullptr;
    /// Gold dots of a gold variant still being collected.
    Gold_dots* gold_dots = nullptr;
    /// Fades the tile out as it leaves the belt's view (and stops its presses when gone).
    platform::Canvas_group* group = nullptr;

    /// The selection frame shows.
    bool is_selected() const;
    /// The lock shows.
    bool is_locked() const;
};
