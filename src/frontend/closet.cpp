/*
 * Builds the tiles from the racket records once at the start, then runs the belt each frame. A
 * press on an arrow changes belt_position, the spring moves the belt toward the matching x, and
 * the tiles fade by where the belt actually is, not by where it is heading. Selecting a tile
 * writes the records, the frames, the large picture and the choice for the next match together, so
 * they stay in step. The order of racket_uis is what ties belt_position to tiles, layout and
 * arrows.
 */
#include "frontend/closet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_player.h"
#include "core/global_settings.h"
#include "core/curves.h"
#include "frontend/button_state.h"
#include "frontend/fader.h"
#include "frontend/scroll_arrow.h"
#include "progression/match_choice.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "progression/records.h"
#include "progression/gold_dots.h"
#include "progression/racket_item.h"

namespace {

void show(platform::Game_object* object, bool shown) {
    if (object) object->set_active(shown);
}

/// An arrow's picture shows, and its hit box takes presses, only when it can scroll.
void set_arrow(Scroll_arrow* arrow, bool usable) {
    if (!arrow) return;
    if (arrow->image_comp) arrow->image_comp->set_enabled(usable);
    if (arrow->hitbox) arrow->hitbox->game_object().set_active(usable);
}

}  // namespace

void Closet::awake() {
    if (!belt_sound && belt) belt_sound = belt->game_object().get<Sound_player>();
}

void Closet::start() {
    // The tiles come first: check_arrows counts them, and the loop below overwrites the very
    // record value that fill_closet turns into the "new" mark.
    fill_closet();
    if (fader) fader->tutorial_switch();
    check_arrows();
    // The "new" markers just built show in this visit only.
    for (Record& record : Records::racket_records)
        if (record.value == Records::gold_number) record.store(Records::seen_number);
}

// Appends to racket_uis without clearing it, so it is meant to run once. When it returns early
// there are no tiles, and the arrows then stay off.
void Closet::fill_closet() {
    if (!belt || !racket_template || !Global_settings::instance) return;
    const Global_settings& settings = *Global_settings::instance;
    const std::vector<const Racket_item*>& rackets = settings.rackets;
    const int per_column = std::max(rows, 1);
    int owned = 0;
    for (std::size_t j = 0; j < Records::racket_records.size(); ++j) {
        const std::int32_t r = Records::racket_records[j].value;
        // Records are made from the catalogue, two per racket; guard a mismatch anyway.
        if (j / 2 >= rackets.size() || !rackets[j / 2]) continue;
        const Racket_item& item = *rackets[j / 2];
        Closet_racket& tile = racket_template.instantiate(*belt);
        tile.item = &item;
        tile.id = item.id;
        // Records alternate plain and gold for each racket: records 6 and 7 are the plain and the
        // gold tile of racket 3.
        tile.is_gold = j % 2 == 1;

        // Column after column, each column top to bottom.
        const int index = static_cast<int>(racket_uis.size());
        // The index counts tiles built, not records, so a skipped record leaves no gap. The
        // integer division rounds down to the column's first tile: with 2 rows and both spacings
        // 100, index 5 gives x = 5 / 2 * 2 * 100 = 400 and y = -100.
        platform::Rect_data& place = tile.transform().rect;
        place.anchored_position = {static_cast<float>(index / per_column * per_column) * spacing,
                                   -static_cast<float>(index % per_column) * row_spacing};

        if (tile.gold_dots) {
            tile.gold_dots->game_object().set_active(tile.is_gold && r <= 6 && item.id != 0);
            tile.gold_dots->set_dots(r);
        }
        if (tile.racket) {
            tile.racket->sprite = tile.is_gold ? item.golden : item.sprite;
            tile.racket->color =
                r < Records::gold_number ? settings.racket_locked_color : glm::vec4(1.0f);
        }
        // Both tiles of a racket share its id, so the gold flag decides which of the two is the
        // selected one.
        const bool gold_chosen = Records::selected_racket_gold.value > 0;
        const bool selected = item.id == Records::selected_racket.value &&
                              (tile.is_gold ? gold_chosen : !gold_chosen);
        show(tile.select, selected);
        if (selected) {
            if (selected_racket)
                selected_racket->sprite = tile.racket ? tile.racket->sprite : nullptr;
            selected_racket_ui = &tile;
        }
        show(tile.select_empty, r > 6);
        // The record's value sets the marks: below gold_number the tile is locked, exactly at it
        // the tile is new, and above 6 it counts as owned.
        show(tile.lock_mark, r < Records::gold_number);
        show(tile.unlock, r == Records::gold_number);

        tile.game_object().set_active(true);
        racket_uis.push_back(&tile);
        if (r > 6) ++owned;
    }
    // Without a selected tile there is no picture to show (an image without one is a
    // plain block).
    if (selected_racket) selected_racket->set_enabled(selected_racket->sprite != nullptr);
    if (numbers) numbers->text = std::to_string(owned) + " / " + std::to_string(racket_uis.size());
    fade_tiles();
}

int Closet::last_position() const {
    // With 16 tiles the last view starts at 12; with 3 the difference is negative and becomes 0.
    return std::max(static_cast<int>(racket_uis.size()) - visible_tiles, 0);
}

void Closet::check_arrows() {
    set_arrow(arrow_left, belt_position > 0);
    // The difference is taken in signed integers, so with fewer than four tiles it is negative and
    // the right arrow stays off.
    set_arrow(arrow_right, belt_position < static_cast<int>(racket_uis.size()) - visible_tiles);
}

void Closet::update() {
    // 1. Scrolling, one racket per press (kept within the belt).
    int step = 0;
    // Both arrows clicked in one frame cancel out. A step is two tiles, which is one column at the
    // default of two rows.
    if (arrow_left && arrow_left->button && arrow_left->button->click) step -= 2;
    if (arrow_right && arrow_right->button && arrow_right->button->click) step += 2;
    if (step != 0) {
        belt_position = std::clamp(belt_position + step, 0, last_position());
        check_arrows();
    }

    // 2. The belt springs toward its place; the motion is a smoothing in real seconds.
    if (belt) {
        float x = belt->rect.anchored_position.x;
        // The belt moves left to show later tiles, hence the minus: position 2 with spacing 100
        // aims at x = -200. spring_velocity carries over between frames, so a press during the
        // motion bends it instead of restarting it.
        Curves::spring(x, spring_velocity, -spacing * static_cast<float>(belt_position),
                       spring_damp, spring_interval, platform::Time::delta_time);
        belt->rect.anchored_position.x = x;
        fade_tiles();
    }

    // 3. A press on an owned tile in view that is not the selected one selects it. With
    // fewer than four tiles only those there are looked at.
    const int end = std::min(belt_position + visible_tiles, static_cast<int>(racket_uis.size()));
    for (int i = belt_position; i < end; ++i) {
        Closet_racket& tile = *racket_uis[static_cast<std::size_t>(i)];
        if (tile.button && tile.button->down && !tile.is_selected() && !tile.is_locked())
            select_tile(tile);
    }

    // 4. Leaving.
    if (fader) {
        const char* target = nullptr;
        // When both are clicked in the same frame, play wins because it is tested last.
        if (home && home->click) target = "menu";
        if (play && play->click) target = "game";
        if (target) {
            fader->new_scene_name = target;
            fader->fade_out(true, false);
        }
    }
}

void Closet::select_tile(Closet_racket& tile) {
    if (selected_racket) {
        selected_racket->sprite = tile.racket ? tile.racket->sprite : nullptr;
        selected_racket->set_enabled(selected_racket->sprite != nullptr);
    }
    Records::selected_racket.store(tile.id);
    // Stored as 1 or 0; fill_closet reads anything above 0 as gold.
    Records::selected_racket_gold.store(tile.is_gold ? 1 : 0);
    show(tile.select, true);
    // The old frame is hidden only if it belongs to another tile, otherwise selecting the same
    // tile again would switch off the frame just shown.
    if (selected_racket_ui && selected_racket_ui != &tile) show(selected_racket_ui->select, false);
    selected_racket_ui = &tile;
    Match_choice::racket_in_use.racket = tile.item;
    Match_choice::racket_in_use.golden_racket = tile.is_gold;
    if (belt_sound) belt_sound->play();
}

void Closet::fade_tiles() {
    if (!belt) return;
    const int per_column = std::max(rows, 1);
    // With 2 rows and spacing 100 the view ends at (4 - 2) * 100 = 200, the x of its second
    // column.
    const float belt_x = belt->rect.anchored_position.x;
    // Column positions in view run from 0 to the last column of the four tiles.
    const float view_end = static_cast<float>(visible_tiles - per_column) * spacing;
    for (Closet_racket* tile : racket_uis) {
        if (!tile->group) continue;
        const float x = tile->transform().rect.anchored_position.x + belt_x;
        // The distance past the nearer edge, 0 inside the view. With the belt at -50 the first
        // column lies at x = -50, so it is 50 outside and, at a fade_distance of 100, has alpha
        // 0.5.
        const float outside = std::max({0.0f, -x, x - view_end});
        // A fade_distance of 0 or less would break the division, so tiles then switch straight
        // between shown and hidden.
        const float alpha = fade_distance > 0.0f
                                ? std::clamp(1.0f - outside / fade_distance, 0.0f, 1.0f)
                                : (outside > 0.0f ? 0.0f : 1.0f);
        tile->group->alpha = alpha;
        // A fully faded tile must not catch pointer presses outside the view.
        tile->group->blocks_raycasts = alpha > 0.0f;
    }
}
