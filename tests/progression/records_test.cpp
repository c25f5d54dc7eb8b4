/*
 * Checks how the records keep three things in step: the value in memory, the preference store and
 * the event log. The single-record tests call start() first, then change a static record and look
 * at its value, dirty flag and stored key. The later tests build the racket records from a list of
 * ids, check their keys and order, and derive the number of unopened chests from them. The records
 * are statics shared by the whole process, so a test sets the values it depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/records.h"
#include "progression/records_fixture.h"

namespace {

using test::Records_fixture;

using Stored_record = Records_fixture;

TEST_F(Stored_record, StoreWritesThroughAndMarksDirty) {
    start();
    // Must differ from the value held after start(): storing an equal value writes nothing and
    // logs no event.
    Records::unlock.store(2);
    EXPECT_EQ(Records::unlock.value, 2);
    EXPECT_TRUE(Records::unlock.dirty);
    EXPECT_EQ(prefs().get_int("unlock", -1), 2);
    EXPECT_TRUE(has_event(R"("event":"record","key":"unlock","value":2)"));
    // Written through, but on disk only after a save.
    EXPECT_FALSE(platform::Pref_store(folder.path()).has_key("unlock"));
    Records::store_all_data();
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("unlock"), 2);
}

TEST_F(Stored_record, StoringTheHeldValueWritesNothingAndKeepsDirty) {
    start();
    // Both starting states are needed: with only one, a store that always set or always cleared
    // the flag could pass.
    for (const bool was_dirty : {false, true}) {
        SCOPED_TRACE(was_dirty);
        Records::preset_diff.dirty = was_dirty;
        // With the key gone, even a write of the same number would show, because the key would
        // reappear.
        prefs().delete_key("preset_diff");
        const std::size_t events_before = events().size();
        Records::preset_diff.store(Records::preset_diff.value);
        EXPECT_EQ(Records::preset_diff.dirty, was_dirty);
        EXPECT_FALSE(prefs().has_key("preset_diff"));
        EXPECT_EQ(events().size(), events_before);
    }
}

TEST_F(Stored_record, ReadOrStoreKeepsDirtyAndCreatesMissingKeys) {
    start();
    Records::new_chests.dirty = true;
    Records::new_chests.read_or_store();  // missing: the current value is written
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs().get_int("new_chests", -1), 0);
    EXPECT_TRUE(Records::new_chests.dirty);

    // Changes the store behind the record's back, so the record still holds 0 and the 9 can only
    // come from reading.
    prefs().set_int("new_chests", 9);
    Records::new_chests.dirty = false;
    Records::new_chests.read_or_store();  // present: the stored value wins
    EXPECT_EQ(Records::new_chests.value, 9);
    EXPECT_FALSE(Records::new_chests.dirty);
}

TEST_F(Stored_record, RacketRecordsAreMadeOncePerProcessInCatalogueOrder) {
    start();
    Records::fill_racket_records(racket_ids);
    const int other_ids[] = {1, 2};
    // A second call with different ids changes nothing: no racket_1 or racket_2 keys appear below.
    Records::fill_racket_records(other_ids);
    std::vector<std::string> keys;
    for (const Record& record : Records::racket_records)
        keys.push_back(record.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"racket_0", "racket_0_gold", "racket_4",
                                              "racket_4_gold", "racket_9", "racket_9_gold"}));
    // Only the first racket's plain record starts at 1000; its gold record and the other rackets
    // start at 0.
    EXPECT_EQ(Records::racket_records[0].value, 1000);
    for (std::size_t i = 1; i < keys.size(); ++i)
        EXPECT_EQ(Records::racket_records[i].value, 0) << keys[i];
    // They follow the fixed records in all_records, so the load reads them too, in this
    // order: the records file's keys.
    std::vector<std::string> all_keys;
    for (const Record* record : Record::all_records)
        all_keys.push_back(record->key);
    const std::vector<std::string> expected_keys = {
        "unlock",         "new_unlock",      "preset_diff",     "highscore_version",
        "play_music",     "tutorial_played", "selected_racket", "selected_racket_gold",
        "new_chests",     "chest_progress",  "easy_highscore",  "normal_highscore",
        "hard_highscore", "sound_volume",    "music_volume",    "screen_shake",
        "fullscreen",     "rumble",          "racket_0",        "racket_0_gold",
        "racket_4",       "racket_4_gold",   "racket_9",        "racket_9_gold"};
    EXPECT_EQ(all_keys, expected_keys);
    // Compares addresses, not keys: all_records points at the elements of racket_records
    // themselves, so relocating them would leave stale pointers.
    EXPECT_EQ(Record::all_records.back(), &Records::racket_records.back());
}

struct Chest_case {
    const char* name;
    // Chests earned so far; the racket values tell how many of them were opened.
    int new_chests;
    std::vector<std::int32_t> rackets;  // plain, gold, plain, gold, ...
    int left;
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Chest_case& c, std::ostream* out) {
    *out << c.name;
}

class Left_chests : public Records_fixture, public ::testing::WithParamInterface<Chest_case> {};

TEST_P(Left_chests, CountsEarnedMinusOpened) {
    const Chest_case& c = GetParam();
    start();
    Records::fill_racket_records(racket_ids);
    // Stops here on a mismatch, since the loop below indexes racket_records by the case's size.
    ASSERT_EQ(c.rackets.size(), Records::racket_records.size());
    for (std::size_t i = 0; i < c.rackets.size(); ++i)
        Records::racket_records[i].store(c.rackets[i]);
    Records::new_chests.store(c.new_chests);
    EXPECT_EQ(Records::calculate_left_chests(), c.left);
}

// The first racket's 1000 adds nothing; another plain record above 0 counts one, and a gold record
// counts its value up to 2 but seven at 7 or 1000. So 7 and gold 2 make 1 + 2 = 3 opened, and 3 -
// 3 leaves 0; plain 1000 with gold 1000 makes 1 + 7 = 8.
INSTANTIATE_TEST_SUITE_P(
    Records, Left_chests,
    ::testing::Values(Chest_case{"fresh_install", 0, {1000, 0, 0, 0, 0, 0}, 0},
                      Chest_case{"one_unlock_two_gold_dots", 3, {1000, 0, 7, 2, 0, 0}, 0},
                      Chest_case{"two_waiting", 3, {1000, 1, 0, 0, 0, 0}, 2},
                      Chest_case{"unseen_and_seen_plain_count_one", 5, {1000, 0, 7, 0, 1000, 0}, 3},
                      Chest_case{"gold_at_1000_counts_seven", 8, {1000, 0, 1000, 1000, 0, 0}, 0},
                      Chest_case{"gold_at_7_counts_seven", 8, {1000, 0, 1000, 7, 0, 0}, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
