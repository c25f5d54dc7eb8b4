/*
 * Defines the game's persistent records and loads, counts and saves them. load_all creates the
 * per-racket records first, so that the read that follows finds them registered, then handles a
 * changed highscore version, runs the caller's racket callback and saves. Racket records lie in
 * pairs, plain at even indices and gold at odd ones, and the chest count depends on that order.
 */
#include "progression/data.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/leaderboard_service.h"
#include "platform/pref_store.h"

// Defined in table order: the order of definition is the order of creation within this file,
// and so the order of Data_record::all_records.
Data_record Data::unlock("unlock", 0);
Data_record Data::new_unlock("new_unlock", 0);
Data_record Data::preset_diff("preset_diff", 0);
Data_record Data::highscore_version("highscore_version", Data::current_highscore_version);
Data_record Data::play_music("play_music", 1);
Data_record Data::tutorial_played("tutorial_played", 0);
Data_record Data::selected_racket("selected_racket", 0);
Data_record Data::selected_racket_gold("selected_racket_gold", 0);
Data_record Data::new_chests("new_chests", 0);
Data_record Data::chest_progress("chest_progress", 0);
std::array<Data_record, 3> Data::high_scores = {Data_record("easy_highscore", 0),
                                                Data_record("normal_highscore", 0),
                                                Data_record("hard_highscore", 0)};
Data_record Data::sound_volume("sound_volume", 100);
Data_record Data::music_volume("music_volume", 100);
Data_record Data::screen_shake("screen_shake", 1);
Data_record Data::fullscreen("fullscreen", 0);
// A deque because emplace_back leaves existing elements where they are, so pointers to earlier
// records stay valid while it grows.
std::deque<Data_record> Data::racket_records;

void Data::fill_racket_records(std::span<const int> racket_ids) {
    if (!racket_records.empty()) return;
    assert(!racket_ids.empty() && "the racket catalogue must not be empty");
    if (racket_ids.empty()) return;
    for (const int id : racket_ids) {
        // Id 3 gives racket_3 and then racket_3_gold; the pair must stay adjacent and in this
        // order for the index parity used in calculate_left_chests.
        const std::string name = "racket_" + std::to_string(id);
        racket_records.emplace_back(name, 0);
        racket_records.emplace_back(name + "_gold", 0);
    }
    // The first racket of the list is owned from the start, without a chest.
    racket_records.front().store(seen_number);
}

void Data::load_all(std::span<const int> racket_ids, const std::function<void()>& set_racket) {
    if (loaded) return;
    loaded = true;
    // Taken before the read, which can replace the value with a saved one. A difference afterwards
    // means the saved scores belong to another version, so they are zeroed and this version is
    // stored.
    const std::int32_t version = highscore_version.value;
    fill_racket_records(racket_ids);
    if (!racket_records.empty()) racket_records.front().store(seen_number);
    Data_record::read_or_store_all();
    if (highscore_version.value != version) {
        for (Data_record& record : high_scores)
            record.store(0);
        highscore_version.store(version);
    }
    if (set_racket) set_racket();
    store_all_data();
}

// Works the count out from what chests have already given instead of keeping a counter. With
// new_chests 5, two owned rackets and 3 gold dots, opened is 5 and 5 - 5 + 1 leaves 1; the added 1
// makes up for the first racket, which cost no chest.
int Data::calculate_left_chests() {
    int opened = 0;
    for (std::size_t i = 0; i < racket_records.size(); ++i) {
        const std::int32_t record = racket_records[i].value;
        if (i % 2 == 0)
            opened += record > 0 ? 1 : 0;
        else
            opened += std::min(record, gold_number);
    }
    return new_chests.value - opened + 1;
}

// Preferences are saved even when the leaderboard is not up. A score's dirty flag is cleared only
// once it is handed to the board, so one made before then goes out with a later call.
void Data::store_all_data() {
    if (!platform::Engine::exists()) return;
    platform::Engine& engine = platform::Engine::get();
    const bool saved = engine.prefs().save();
    platform::event("saved").field("ok", saved ? 1 : 0);
    platform::Leaderboard_service& board = engine.leaderboard();
    if (!board.is_initialised()) return;
    for (Data_record& record : high_scores) {
        if (!record.dirty) continue;
        board.report_score(record.key, record.value);
        record.dirty = false;
        platform::event("score_reported").field("board", record.key).field("score", record.value);
    }
}

void Data::reset_for_tests() {
    auto& all = Data_record::all_records;
    // The pointers must leave all_records before the deque is cleared, or the loop below would
    // follow dangling ones.
    for (const Data_record& record : racket_records)
        all.erase(std::remove(all.begin(), all.end(), &record), all.end());
    racket_records.clear();
    for (Data_record* record : all) {
        record->value = record->default_value();
        record->dirty = false;
    }
    Data_record::data_synced = false;
    loaded = false;
}
