/*
 * Checks which floor and wall pictures the match shows in each round, and that picking them stays
 * apart from the gameplay random stream. The fixture builds the arena and wakes the match;
 * layouts() then sets the round by hand, calls change_level() and records a row of three indices,
 * the floor first and then the two walls. Rounds build on each other through the match's floor and
 * wall histories, so the order of layouts() calls matters.
 */
#include "match_fixture.h"

namespace match_test {
namespace {

class Layout : public Match_fixture {
protected:
    explicit Layout(std::uint32_t seed = 7) : Match_fixture(seed) {
        // The arena has to exist before start_match() wakes the controller, because its set-up
        // runs at that moment.
        build_arena();
        start_match();
    }

    // Gives -1 when no floor is active; a second active floor fails the test, but the scan goes on
    // and returns the last one.
    int shown_floor() const {
        int shown = -1;
        for (std::size_t i = 0; i < match->tiles_grid.size(); ++i)
            if (match->tiles_grid[i]->game_object().active_self()) {
                EXPECT_EQ(shown, -1) << "one floor at a time";
                shown = static_cast<int>(i);
            }
        return shown;
    }

    /// Floor and wall variants of rounds first..last.
    std::vector<std::vector<int>> layouts(int first, int last) {
        std::vector<std::vector<int>> out;
        for (int r = first; r <= last; ++r) {
            match->round = r;
            match->change_level();
            std::vector<int> layout{shown_floor()};
            for (const Sprite_swap* wall : match->wall_sprites)
                layout.push_back(wall->current_index);
            out.push_back(layout);
        }
        return out;
    }
};

TEST_F(Layout, TheFirstFourRoundsShowTheFourLayoutsInOrder) {
    const auto seen = layouts(1, 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(seen[static_cast<std::size_t>(r)], (std::vector<int>{r, r, r}))
            << "round " << r + 1;
    EXPECT_EQ(match->floor_history, (std::vector<int>{2, 3}));
    for (const auto& history : match->walls_history)
        EXPECT_EQ(history, (std::vector<int>{2, 3}));
    EXPECT_EQ(match->current_power_up_tiles, match->difficulty_tile_backgrounds[3]);
    const auto& symbols = match->difficulty_tiles[0]->list;
    EXPECT_EQ(symbols[1]->position(), match->difficulty_tile_backgrounds[3]->tiles[1]->position())
        << "the difficulty symbols sit on the layout's markers";
}

TEST_F(Layout, FromRoundFiveNoChoiceRepeatsWithinThreeAndRoundFiveAvoidsTwoAndThree) {
    // Leaves 2 and 3 in the histories, the same pair previous starts with below, so round 5 has
    // only 0 and 1 left.
    layouts(1, 4);
    const auto seen = layouts(5, 30);
    for (std::size_t part = 0; part < seen[0].size(); ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        EXPECT_LT(seen[0][part], 2) << "round 5 picks 0 or 1";
        int previous[2] = {2, 3};
        for (const auto& layout : seen) {
            EXPECT_NE(layout[part], previous[0]);
            EXPECT_NE(layout[part], previous[1]);
            previous[0] = previous[1];
            previous[1] = layout[part];
        }
    }
}

TEST_F(Layout, ALayoutChangeLeavesTheGameplayRandomStreamWhereItWas) {
    match->round = 6;
    // One draw moves the stream off its seeded start, so going back to that start would also be
    // noticed.
    platform::Random::value();
    const platform::Random::State before = platform::Random::state();
    match->change_level();
    EXPECT_EQ(platform::Random::state(), before);
}

TEST_F(Layout, TheLayoutsFromRoundFiveDoNotDependOnTheGameplayStream) {
    const std::vector<std::vector<int>> first = layouts(1, 20);
    // A new match from a gameplay stream somewhere else entirely.
    platform::Random::init_state(991);
    for (int i = 0; i < 17; ++i)
        platform::Random::value();
    match->floor_history = {2, 3};
    match->init_level_creator();
    EXPECT_EQ(layouts(1, 20), first);
}

}  // namespace
}  // namespace match_test
