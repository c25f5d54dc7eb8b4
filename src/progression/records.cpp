/*
 * Defines the game's persisted records and the operations over all of them. Constructing a record
 * registers it in one shared list, so load_all adds the racket pairs first and then reads the
 * whole list from the store in one pass. It then checks the highscore version, lets the caller
 * apply the racket and ends in store_all_data, which flushes to disk before it reports scores.
 */
#include "progression/records.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/leaderboard_service.h"
#include "platform/pref_store.h"

// Defined in table order: the order of definition is the order of creation within this file,
// and so the order of Record::all_records.
namespace {

constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();

}  // namespace

Record Records::unlock("unlock", 0, 0, 2);
Record Records::new_unlock("new_unlock", 0, 0, 1);
Record Records::preset_diff("preset_diff", 0, 0, 2);
Record Records::highscore_version("highscore_version", Records::current_highscore_version, 0, most);
Record Records::play_music("play_music", 1, 0, 1);
Record Records::tutorial_played("tutorial_played", 0, 0, 1);
Record Records::selected_racket("selected_racket", 0, 0, most);
Record Records::selected_racket_gold("selected_racket_gold", 0, 0, 1);
Record Records::new_chests("new_chests", 0, 0, most);
Record Records::chest_progress("chest_progress", 0, 0, 999);
std::array<Record, 3> Records::high_scores = {Record("easy_highscore", 0, 0, most),
                                              Record("normal_highscore", 0, 0, most),
                                              Record("hard_highscore", 0, 0, most)};
Record Records::sound_volume("sound_volume", 100, 0, 100);
Record Records::music_volume("music_volume", 100, 0, 100);
Record Records::screen_shake("screen_shake", 1, 0, 1);
Record Records::fullscreen("fullscreen", 0, 0, 1);
Record Records::rumble("rumble", 1, 0, 1);
std::deque<Record> Records::racket_records;

void Records::fill_racket_records(std::span<const int> racket_ids) {
    if (!racket_records.empty()) return;
    assert(!racket_ids.empty() && "the racket catalogue must not be empty");
    if (racket_ids.empty()) return;
    // Each id adds its plain record at an even index and its gold one right after: ids 4 and 9
    // give racket_4, racket_4_gold, racket_9, racket_9_gold. calculate_left_chests tells the two
    // kinds apart by that parity.
    for (const int id : racket_ids) {
        const std::string name = "racket_" + std::to_string(id);
        racket_records.emplace_back(name, 0, 0, seen_number);
        racket_records.emplace_back(name + "_gold", 0, 0, seen_number);
    }
    racket_records.front().store(seen_number);
}

void Records::load_all(std::span<const int> racket_ids, const std::function<void()>& set_racket) {
    if (loaded) return;
    // Set before the work starts, so a set_racket that calls load_all again returns at once.
    loaded = true;
    // Remembers the in-memory version before the store's value replaces it: with 3 here and 2 in
    // the store, the highscores go to 0 and 3 is written back. A missing key gets 3 written, so
    // nothing is wiped.
    const std::int32_t version = highscore_version.value;
    fill_racket_records(racket_ids);
    if (!racket_records.empty()) racket_records.front().store(seen_number);
    Record::read_or_store_all();
    if (highscore_version.value != version) {
        // The version rule is for a file the game wrote itself. In the valid part of a
        // damaged one the version may be the line that changed: its highscores are kept.
        const bool damaged_file =
            platform::Engine::exists() && platform::Engine::get().prefs().recovered();
        if (!damaged_file)
            for (Record& record : high_scores)
                record.store(0);
        highscore_version.store(version);
    }
    // Runs after the read so it sees the loaded values, and before the save so records it changes
    // reach the disk too.
    if (set_racket) set_racket();
    store_all_data();
}

int Records::calculate_left_chests() {
    // In 64 bits: a records file may hold anything, and the count stays in int's range.
    std::int64_t opened = 0;
    for (std::size_t i = 0; i < racket_records.size(); ++i) {
        const std::int32_t record = racket_records[i].value;
        if (i % 2 == 0)
            opened += record > 0 ? 1 : 0;
        else
            opened += std::clamp(record, 0, gold_number);
    }
    // Example: 5 chests earned, the first racket seen (1000, counts 1) and 3 gold dots on it make
    // opened 4, so 5 - 4 + 1 = 2 are left.
    const std::int64_t left = std::int64_t{new_chests.value} - opened + 1;
    return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void Records::store_all_data() {
    if (!platform::Engine::exists()) return;
    platform::Engine& engine = platform::Engine::get();
    const bool saved = engine.prefs().save();
    platform::event("saved").field("ok", saved ? 1 : 0);
    platform::Leaderboard_service& board = engine.leaderboard();
    if (!board.is_initialised()) return;
    for (Record& record : high_scores) {
        if (!record.dirty) continue;
        board.report_score(record.key, record.value);
        record.dirty = false;
        platform::event("score_reported").field("board", record.key).field("score", record.value);
    }
}

void Records::reset_for_tests() {
    auto& all = Record::all_records;
    // The list holds bare addresses, so they must leave it before clear() destroys the records.
    for (const Record& record : racket_records)
        all.erase(std::remove(all.begin(), all.end(), &record), all.end());
    racket_records.clear();
    for (Record* record : all) {
        // Assigned directly: store() would write the default to the store and set dirty.
        record->value = record->default_value();
        record->dirty = false;
    }
    Record::data_synced = false;
    loaded = false;
}
