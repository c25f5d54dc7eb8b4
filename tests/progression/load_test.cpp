/*
 * Checks what Records::load_all makes of an empty folder, an earlier run's records, a first racket
 * stored as locked and highscores of another version. Any earlier state is saved before the engine
 * starts on the folder, and the results are compared in the static records, the engine's store and
 * often a new store read from disk. The fixture's racket ids 0, 4 and 9 give two records each,
 * plain then gold, so id 4 sits at indices 2 and 3.
 */
#include <gtest/gtest.h>

#include <optional>

#include "progression/records.h"
#include "progression/records_fixture.h"

namespace {

using test::Records_fixture;

using Load = Records_fixture;

TEST_F(Load, FirstRunWritesEveryDefaultAndOwnsTheFirstRacket) {
    start();
    Records::load_all(racket_ids);

    ASSERT_EQ(Records::racket_records.size(), 6u);
    // Eighteen fixed records plus a plain and a gold one for each of the three racket ids.
    EXPECT_EQ(Record::all_records.size(), 18u + 6u);
    for (const Record* record : Record::all_records) {
        SCOPED_TRACE(record->key);
        // The plain record of the first racket is the one exception to the defaults, since that
        // racket is owned from the start.
        const std::int32_t expected =
            record == &Records::racket_records[0] ? 1000 : record->default_value();
        EXPECT_EQ(record->value, expected);
        ASSERT_TRUE(prefs().has_key(record->key));
        EXPECT_EQ(prefs().get_int(record->key), expected);
    }
    EXPECT_EQ(Records::racket_records[0].key, "racket_0");
    EXPECT_EQ(Records::highscore_version.value, 3);
    EXPECT_EQ(Records::play_music.value, 1);
    // The first racket came without a chest, so it must not be subtracted here; otherwise the
    // result would be -1.
    EXPECT_EQ(Records::calculate_left_chests(), 0);

    // Saved to disk: a later run reads the same records.
    platform::Pref_store on_disk(folder.path());
    EXPECT_EQ(on_disk.records().size(), 24u);
    EXPECT_EQ(on_disk.get_int("racket_0"), 1000);
    EXPECT_EQ(on_disk.get_int("highscore_version"), 3);

    EXPECT_TRUE(has_event(R"("event":"record","key":"unlock","value":0)"));
    EXPECT_TRUE(has_event(R"("event":"record","key":"racket_0","value":1000)"));
    EXPECT_TRUE(has_event(R"("event":"saved","ok":1)"));
}

TEST_F(Load, ASecondRunReadsWhatTheFirstStored) {
    previous_run({{"unlock", 2},
                  {"preset_diff", 1},
                  {"play_music", 0},
                  {"selected_racket", 4},
                  {"selected_racket_gold", 1},
                  {"new_chests", 5},
                  {"chest_progress", 640},
                  {"normal_highscore", 77},
                  {"racket_4", 1000},
                  {"racket_4_gold", 3},
                  {"highscore_version", 3}});
    start();
    // Being optional, it stays empty if the callback is never run, which a plain int could not
    // tell from a real value.
    std::optional<int> selected_when_applied;
    // The value is copied inside the callback, because reading it after load_all would not show
    // whether the records were already loaded when the racket was applied.
    Records::load_all(racket_ids, [&] { selected_when_applied = Records::selected_racket.value; });

    EXPECT_EQ(Records::unlock.value, 2);
    EXPECT_EQ(Records::preset_diff.value, 1);
    EXPECT_EQ(Records::play_music.value, 0);
    EXPECT_EQ(Records::selected_racket_gold.value, 1);
    EXPECT_EQ(Records::new_chests.value, 5);
    EXPECT_EQ(Records::chest_progress.value, 640);
    EXPECT_EQ(Records::high_scores[1].value, 77);
    EXPECT_EQ(Records::racket_records[2].value, 1000);
    EXPECT_EQ(Records::racket_records[3].value, 3);
    // The racket is applied from the loaded records, not from the defaults.
    EXPECT_EQ(selected_when_applied, 4);
    // Loading marks nothing for the leaderboard.
    for (const Record& record : Records::high_scores)
        EXPECT_FALSE(record.dirty) << record.key;
    // Missing keys were created; present ones kept.
    EXPECT_EQ(prefs().get_int("racket_9_gold", -1), 0);
    EXPECT_EQ(prefs().get_int("unlock"), 2);
}

TEST_F(Load, TheFirstRacketIsOwnedEvenWhenTheStoreSaysOtherwise) {
    previous_run({{"racket_0", 0}});
    start();
    Records::load_all(racket_ids);
    // Loading overrules the stored 0, and the next check shows that the correction also reached
    // the disk.
    EXPECT_EQ(Records::racket_records[0].value, 1000);
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("racket_0"), 1000);
}

TEST_F(Load, RunsOncePerProcess) {
    start();
    int applied = 0;
    Records::load_all(racket_ids, [&] { ++applied; });
    Records::unlock.store(1);
    // The store now says 2 while the record says 1, so the value checked at the end shows which of
    // them won.
    prefs().set_int("unlock", 2);  // only a second read would bring this in
    Records::load_all(racket_ids, [&] { ++applied; });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Records::unlock.value, 1);
    EXPECT_EQ(Records::racket_records.size(), 6u);
}

struct Version_case {
    const char* name;
    // Empty means that the key is left out of the file altogether, which is not the same as
    // storing some other version.
    std::optional<std::int32_t> stored_version;
    bool wipes;
};

/// Names the case in test names and messages (otherwise its raw bytes, pointers included).
void PrintTo(const Version_case& c, std::ostream* out) {
    *out << c.name;
}

class Highscore_version : public Records_fixture,
                          public ::testing::WithParamInterface<Version_case> {};

TEST_P(Highscore_version, AnOtherVersionWipesTheThreeHighscoresOnly) {
    const Version_case& c = GetParam();
    std::vector<std::pair<std::string, std::int32_t>> stored = {
        {"easy_highscore", 500}, {"normal_highscore", 400},
        {"hard_highscore", 300}, {"unlock", 2},
        {"new_chests", 4},       {"chest_progress", 250},
        {"play_music", 0},       {"racket_4", 7}};
    if (c.stored_version) stored.emplace_back("highscore_version", *c.stored_version);
    previous_run(stored);
    start();
    Records::load_all(racket_ids);

    const std::int32_t expected[] = {500, 400, 300};
    for (int i = 0; i < 3; ++i) {
        // Both 2 and 4 wipe, so any difference from the current version counts, not just an older
        // one. A missing key takes its default, which is 3, and the scores stay.
        EXPECT_EQ(Records::high_scores[i].value, c.wipes ? 0 : expected[i])
            << Records::high_scores[i].key;
        // Comparing with the record and not with a fixed number covers both outcomes: a wipe has
        // to reach the store as well.
        EXPECT_EQ(prefs().get_int(Records::high_scores[i].key), Records::high_scores[i].value);
    }
    EXPECT_EQ(Records::highscore_version.value, 3);
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("highscore_version"), 3);
    EXPECT_EQ(Records::unlock.value, 2);
    EXPECT_EQ(Records::new_chests.value, 4);
    EXPECT_EQ(Records::chest_progress.value, 250);
    EXPECT_EQ(Records::play_music.value, 0);
    // Index 2 is the plain record of id 4; its 7 must come through the wipe untouched.
    EXPECT_EQ(Records::racket_records[2].value, 7);
}

INSTANTIATE_TEST_SUITE_P(Records, Highscore_version,
                         ::testing::Values(Version_case{"old", 2, true},
                                           Version_case{"newer", 4, true},
                                           Version_case{"current", 3, false},
                                           Version_case{"missing", std::nullopt, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
