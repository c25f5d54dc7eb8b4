/*
 * Checks that record values stay within their ranges, both when a stored value is loaded and when
 * an amount is added. The records are static, so each test writes its own earlier run before
 * starting and loading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "progression/records.h"
#include "progression/records_fixture.h"

namespace {

using Record_ranges = test::Records_fixture;

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

struct Range_case {
    const char* key;
    std::int32_t stored;
    std::int32_t loaded;
};

TEST_F(Record_ranges, StoredValuesOutsideTheirMeaningAreClampedAtLoadAndWrittenBack) {
    // Each kind of record has its own limits: 5000 chest progress becomes 999, while a highscore
    // may use the whole positive range. The last case is already in range and must pass unchanged.
    const std::vector<Range_case> cases = {
        {"unlock", highest, 2},
        {"preset_diff", -1, 0},
        {"new_chests", lowest, 0},
        {"chest_progress", 5000, 999},
        {"normal_highscore", lowest, 0},
        {"hard_highscore", highest, highest},
        {"sound_volume", 250, 100},
        {"play_music", 7, 1},
        {"racket_4", highest, Records::seen_number},
        {"racket_4_gold", lowest, 0},
        {"racket_9_gold", 3, 3},
    };
    std::vector<std::pair<std::string, std::int32_t>> stored;
    for (const Range_case& c : cases)
        stored.emplace_back(c.key, c.stored);
    previous_run(stored);
    start();
    Records::load_all(racket_ids);
    for (const Range_case& c : cases) {
        SCOPED_TRACE(c.key);
        // The search runs after loading because the racket records are made from the ids at that
        // point.
        const Record* record = nullptr;
        for (const Record* r : Record::all_records)
            if (r->key == c.key) record = r;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->value, c.loaded);
        EXPECT_EQ(platform::Pref_store(folder.path()).get_int(c.key), c.loaded);
    }
}

TEST_F(Record_ranges, ChestCountsStopAtTheEndsOfTheirRange) {
    previous_run({{"new_chests", highest}, {"racket_4_gold", 6}});
    start();
    Records::load_all(racket_ids);
    // The first racket is owned without a chest; racket 4's six dots took six.
    EXPECT_EQ(Records::calculate_left_chests(), highest - 6);
    // The sum would not fit in 32 bits, so the count stays at its upper end and does not wrap to a
    // negative number.
    Records::new_chests.add(5);
    EXPECT_EQ(Records::new_chests.value, highest);
    Records::new_chests.add(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Records::new_chests.value, 0);
    // Only the stored count stops at 0. The chests left are a plain difference, 0 - 6, and may go
    // negative.
    EXPECT_EQ(Records::calculate_left_chests(), -6);
}

}  // namespace
