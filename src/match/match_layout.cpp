/*
 * Chooses the floor tiles and wall sprites of a round. The first four rounds go through the
 * layouts in order; later ones are drawn, skipping each surface's recent picks. Those draws run on
 * a saved generator state, which init_level_creator must prepare, along with the histories, before
 * change_level needs them.
 */
#include <algorithm>

#include "core/lists.h"
#include "core/objects.h"
#include "effects/sprite_swap.h"
#include "opponents/arena_marker_tiles.h"
#include "match/match.h"
#include "match/difficulty_symbols.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace {
// The layout stream starts from this seed in every match.
constexpr std::uint32_t layout_seed = 42;
constexpr int layout_count = 4;
}  // namespace

void Match::init_level_creator() {
    // Drawn before the generator is reseeded and fed back below; without it gameplay would
    // continue from the fixed layout seed in every match.
    const int seed = platform::Random::range(0, 10000000);
    platform::Random::init_state(layout_seed);
    state = platform::Random::state();
    platform::Random::init_state(static_cast<std::uint32_t>(seed));

    walls_history.clear();
    walls_history.reserve(wall_sprites.size());
    // Each wall starts from its own copy of the floor's history, so their picks can then differ.
    for (std::size_t i = 0; i < wall_sprites.size(); ++i)
        walls_history.push_back(floor_history);
    temp_list.reserve(layout_count);

    const std::size_t index = static_cast<std::size_t>(Match_choice::difficulty_index);
    current_difficulty_symbols =
        index < difficulty_tiles.size() ? difficulty_tiles[index] : nullptr;
}

void Match::change_level() {
    if (round <= layout_count) {
        // Rounds count from 1 and layouts from 0: round 4 shows layout 3, and round 5 is the first
        // to be drawn.
        set_tiles(round - 1);
        for (Sprite_swap* wall : wall_sprites)
            if (wall) wall->change_sprite(round - 1);
        return;
    }
    const platform::Random::State gameplay = platform::Random::state();
    platform::Random::set_state(state);
    set_tiles(generate_new_number(floor_history));
    for (std::size_t i = 0; i < wall_sprites.size() && i < walls_history.size(); ++i) {
        // Drawn even for a null wall, so the picks of the walls after it do not shift.
        const int variant = generate_new_number(walls_history[i]);
        if (wall_sprites[i]) wall_sprites[i]->change_sprite(variant);
    }
    platform::Random::set_state(gameplay);
}

void Match::set_tiles(int index) {
    for (std::size_t i = 0; i < tiles_grid.size(); ++i)
        if (tiles_grid[i]) tiles_grid[i]->game_object().set_active(static_cast<int>(i) == index);
    Objects::activate_only(difficulty_tile_backgrounds, index);
    const bool in_range =
        index >= 0 && index < static_cast<int>(difficulty_tile_backgrounds.size());
    current_power_up_tiles =
        in_range ? difficulty_tile_backgrounds[static_cast<std::size_t>(index)] : nullptr;
    if (!current_power_up_tiles || !current_difficulty_symbols) return;
    const std::vector<platform::Transform*>& markers = current_power_up_tiles->tiles;
    const std::vector<platform::Transform*>& symbols = current_difficulty_symbols->list;
    // Paired by index up to the shorter list; symbols beyond it stay where they are.
    for (std::size_t i = 0; i < markers.size() && i < symbols.size(); ++i)
        if (markers[i] && symbols[i]) symbols[i]->set_position(markers[i]->position());
}

// The new number pushes out the oldest, so a non-empty history keeps its length: {0, 1, 2} leaves
// only 3 and becomes {1, 2, 3}. A history must lack at least one layout, or there is nothing to
// draw from.
int Match::generate_new_number(std::vector<int>& history) {
    temp_list.clear();
    for (int n = 0; n < layout_count; ++n)
        if (std::find(history.begin(), history.end(), n) == history.end()) temp_list.push_back(n);
    const int number = Lists::random_element(temp_list);
    if (!history.empty()) history.erase(history.begin());
    history.push_back(number);
    return number;
}
